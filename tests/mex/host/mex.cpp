// libmex of the stand-in host: the error exit and the call wrapper it leaves
// to. Like MATLAB's, the exit never returns to the MEX file: it jumps back to
// the wrapper, across the gateway's frames, which hold nothing to unwind.
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host.h"

namespace {

jmp_buf *callExit = nullptr;
char message[1024];

}  // namespace

extern "C" {

void mexErrMsgTxt(const char *text) {
    if (callExit == nullptr) {
        fprintf(stderr, "host: mexErrMsgTxt outside a MEX call\n");
        abort();
    }
    snprintf(message, sizeof message, "%s", text != nullptr ? text : "");
    longjmp(*callExit, 1);
}

bool hostCallMexFunction(MexFunction function, int outputCount, mxArray *outputs[], int inputCount,
                         const mxArray *inputs[], const char **reported) {
    jmp_buf exit;
    if (callExit != nullptr) {
        fprintf(stderr, "host: MEX calls must not overlap\n");
        abort();
    }
    callExit = &exit;
    if (setjmp(exit) != 0) {
        callExit = nullptr;
        *reported = message;
        return false;
    }
    function(outputCount, outputs, inputCount, inputs);
    callExit = nullptr;
    *reported = nullptr;
    return true;
}

}  // extern "C"
