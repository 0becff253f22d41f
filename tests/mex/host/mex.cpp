// libmex of the stand-in host: the error exits and the call wrapper they leave
// to. Like MATLAB's, the exit never returns to the MEX file: it jumps back to
// the wrapper, across the gateway's frames, which hold nothing to unwind. A
// failing allocation in libmx leaves the same way, with the host's message.
#include <setjmp.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host.h"

namespace {

jmp_buf *callExit = nullptr;
char message[1024];
char identifier[256];
bool outOfMemory = false;

[[noreturn]] void endCall(const char *text) {
    snprintf(message, sizeof message, "%s", text != nullptr ? text : "");
    longjmp(*callExit, 1);
}

[[noreturn]] void misuse(const char *what) {
    fprintf(stderr, "host: %s\n", what);
    abort();
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isWordCharacter(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

// MATLAB's message identifiers: two or more words joined by colons, each
// starting with a letter.
bool isIdentifier(const char *text) {
    int words = 0;
    for (const char *c = text;; ++c) {
        if (!isLetter(*c)) return false;
        while (isWordCharacter(*c)) ++c;
        ++words;
        if (*c == '\0') return words >= 2;
        if (*c != ':') return false;
    }
}

[[noreturn]] void endCallOutOfMemory(const char *text) {
    outOfMemory = true;
    endCall(text);
}

}  // namespace

extern "C" {

void mexErrMsgTxt(const char *text) {
    if (callExit == nullptr) misuse("mexErrMsgTxt outside a MEX call");
    identifier[0] = '\0';
    endCall(text);
}

void mexErrMsgIdAndTxt(const char *id, const char *format, ...) {
    if (callExit == nullptr) misuse("mexErrMsgIdAndTxt outside a MEX call");
    if (id == nullptr || format == nullptr || !isIdentifier(id)) misuse("mexErrMsgIdAndTxt with a malformed identifier");
    snprintf(identifier, sizeof identifier, "%s", id);
    char text[sizeof message];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    endCall(text);
}

const char *hostErrorIdentifier(void) { return identifier; }

bool hostCallMexFunction(MexFunction function, int outputCount, mxArray *outputs[], int inputCount,
                         const mxArray *inputs[], const char **reported, HostCallEnd *end) {
    jmp_buf exit;
    if (callExit != nullptr) {
        fprintf(stderr, "host: MEX calls must not overlap\n");
        abort();
    }
    // MATLAB offers at least one output slot, even for no outputs.
    const int slots = outputCount > 1 ? outputCount : 1;
    callExit = &exit;
    outOfMemory = false;
    identifier[0] = '\0';
    hostBeginCall(endCallOutOfMemory);
    if (setjmp(exit) != 0) {
        callExit = nullptr;
        *reported = message;
        *end = hostEndCall(outputs, slots, true);
        end->outOfMemory = outOfMemory;
        return false;
    }
    function(outputCount, outputs, inputCount, inputs);
    callExit = nullptr;
    *reported = nullptr;
    *end = hostEndCall(outputs, slots, false);
    return true;
}

}  // extern "C"
