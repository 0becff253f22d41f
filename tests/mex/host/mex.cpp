// libmex of the stand-in host: the error exit and the call wrapper it leaves
// to. Like MATLAB's, the exit never returns to the MEX file: it jumps back to
// the wrapper, across the gateway's frames, which hold nothing to unwind. A
// failing allocation in libmx leaves the same way, with the host's message.
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host.h"

namespace {

jmp_buf *callExit = nullptr;
char message[1024];
bool outOfMemory = false;

[[noreturn]] void endCall(const char *text) {
    snprintf(message, sizeof message, "%s", text != nullptr ? text : "");
    longjmp(*callExit, 1);
}

[[noreturn]] void endCallOutOfMemory(const char *text) {
    outOfMemory = true;
    endCall(text);
}

}  // namespace

extern "C" {

void mexErrMsgTxt(const char *text) {
    if (callExit == nullptr) {
        fprintf(stderr, "host: mexErrMsgTxt outside a MEX call\n");
        abort();
    }
    endCall(text);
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
