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
    HOST_CELL,
    HOST_STRUCT
} HostClass;

// libmx functions the gateways do not call but a caller does.
mxArray *mxDuplicateArray(const mxArray *array);

// libmx, for the driver. Arrays made here are live like any other, and are
// not the call's. A matrix too large to hold is made without storage: only
// its counts can be asked. `sizes` holds `dimensions` sizes (2 or more).
mxArray *hostCreateArray(HostClass type, size_t dimensions, const size_t *sizes, bool sparse, bool complex,
                         const double *values);
HostClass hostClassOf(const mxArray *array);
const mxArray *hostGetCell(const mxArray *cell, size_t index);
// A struct's fields, in the order they were made.
int hostFieldCount(const mxArray *array);
const char *hostFieldName(const mxArray *array, int field);
int64_t hostLiveArrays(void);
int64_t hostLiveMemoryBlocks(void);
// Allocations by the MEX file (array creations and mxMalloc and its kin)
// that succeed before one ends the call as out of memory; negative never
// fails. Also restarts the count.
void hostFailAllocationAfter(int64_t successes);
int64_t hostAllocationsMade(void);
// Null mode: the failing allocation, when it is host memory (mxMalloc,
// mxCalloc, mxRealloc), returns null instead of ending the call, as Octave's
// mxRealloc can; array creations still end it.
void hostFailMemoryWithNull(bool null);

#define hostOutOfMemoryMessage "Out of memory in the host."

// What the host freed when a call ended: arrays the call made that no output
// holds (after an error, outputs too) and host memory not freed.
typedef struct HostCallEnd {
    int64_t arraysFreed;
    int64_t blocksFreed;
    bool outOfMemory;  // the call ended because an allocation failed
} HostCallEnd;

// libmx, for libmex: a call begins, with where a failing allocation leaves
// to, and ends, normally or not.
typedef void (*HostCallExit)(const char *message);
void hostBeginCall(HostCallExit exit);
HostCallEnd hostEndCall(mxArray *outputs[], int slots, bool failed);

// libmex. Runs the entry point; false when it left through mexErrMsgTxt or a
// failing allocation, whose message *message then points to (valid until the
// next call). *end tells what the host freed afterwards.
typedef void (*MexFunction)(int outputCount, mxArray *outputs[], int inputCount, const mxArray *inputs[]);
bool hostCallMexFunction(MexFunction function, int outputCount, mxArray *outputs[], int inputCount,
                         const mxArray *inputs[], const char **message, HostCallEnd *end);
// libmex. The identifier of the last call's error: "" for mexErrMsgTxt's
// and the host's own.
const char *hostErrorIdentifier(void);
}

#endif
