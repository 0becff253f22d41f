// A stand-in MEX host: what MATLAB's libmx and libmex offer a MEX file, with
// the effects the gateway relies on, plus what a driver needs to make inputs,
// read outputs, fail on demand and check that nothing is left alive.
//
// libmx holds every mx* function and the array bookkeeping; libmex holds
// mexErrMsgTxt and the call wrapper it jumps back to. A MEX file built
// against MEX API 7.3 resolves its imports against the two.
#ifndef CALVORIN_HOST_H
#define CALVORIN_HOST_H

#include <stddef.h>
#include <stdint.h>

#include "mexapi.h"

extern "C" {

typedef enum HostClass {
    HOST_DOUBLE,
    HOST_SINGLE,
    HOST_INT32,
    HOST_LOGICAL,
    HOST_CHAR,
    HOST_CELL
} HostClass;

// libmx, for the driver. Arrays made here are live like any other. A matrix
// too large to hold is made without storage: only its counts can be asked.
mxArray *hostCreateArray(HostClass type, size_t rows, size_t columns, bool sparse, bool complex,
                         const double *values);
HostClass hostClassOf(const mxArray *array);
const mxArray *hostGetCell(const mxArray *cell, size_t index);
int64_t hostLiveArrays(void);
// Array creations by the MEX file (mxCreate*, mxDuplicateArray) that succeed
// before one returns null; negative never fails. Also restarts the count.
void hostFailCreationAfter(int64_t successes);
int64_t hostCreationsMade(void);

// libmex. Runs the entry point; false when it left through mexErrMsgTxt,
// whose message *message then points to (valid until the next call).
typedef void (*MexFunction)(int outputCount, mxArray *outputs[], int inputCount, const mxArray *inputs[]);
bool hostCallMexFunction(MexFunction function, int outputCount, mxArray *outputs[], int inputCount,
                         const mxArray *inputs[], const char **message);
}

#endif
