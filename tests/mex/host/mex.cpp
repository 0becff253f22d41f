// libmex of the stand-in host: the error exits, the call wrapper they leave
// to, and the one MATLAB function a MEX-file may call, rand. Like MATLAB's,
// the exit never returns to the MEX file: it jumps back to the wrapper,
// across the gateway's frames, which hold nothing to unwind. A failing
// allocation in libmx leaves the same way, with the host's message.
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

// rand's generator (splitmix64), started afresh by every MEX call, as if the
// user seeded it before each: a call's draws, and so its result, are the same
// every time.
uint64_t generator = 0;

double uniform() {
    uint64_t z = (generator += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return (double)(z >> 11) * (1.0 / 9007199254740992.0);
}

// A size argument of rand: a whole real double scalar of 0 or more.
size_t sizeArgument(const mxArray *array) {
    if (array == nullptr || !mxIsDouble(array) || mxIsComplex(array) || mxIsSparse(array) ||
        mxGetNumberOfElements(array) != 1) {
        misuse("mexCallMATLAB: rand takes double scalars here");
    }
    const double value = *mxGetPr(array);
    if (!(value >= 0 && value <= 4294967296.0) || value != (double)(size_t)value) {
        misuse("mexCallMATLAB: rand's size is not a whole number");
    }
    return (size_t)value;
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

// Only rand(m, n) is modelled; anything else stops the host.
int mexCallMATLAB(int outputCount, mxArray *outputs[], int inputCount, mxArray *inputs[], const char *name) {
    if (callExit == nullptr) misuse("mexCallMATLAB outside a MEX call");
    if (name == nullptr || strcmp(name, "rand") != 0) {
        fprintf(stderr, "host: mexCallMATLAB of %s, which the stand-in host does not offer\n",
                name != nullptr ? name : "(null)");
        abort();
    }
    if (outputCount != 1 || outputs == nullptr || inputCount != 2 || inputs == nullptr) {
        misuse("mexCallMATLAB: the stand-in's rand takes two sizes and gives one output");
    }
    const size_t rows = sizeArgument(inputs[0]);
    const size_t columns = sizeArgument(inputs[1]);
    mxArray *drawn = mxCreateDoubleMatrix_730(rows, columns, mxREAL);
    double *values = mxGetPr(drawn);
    for (size_t i = 0; i < rows * columns; ++i) values[i] = uniform();
    outputs[0] = drawn;
    return 0;
}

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
    generator = 0;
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
