// In a MEX-file the core takes its memory from the host. When the host ends a
// call (an error, or memory running out inside an mx function; neither
// returns to the MEX-file) it frees what the call took with mxMalloc, so an
// unfinished sort leaves nothing behind in the user's session.
#include "memory.h"
#include "mexapi.h"

void *calvorinAllocateMemory(size_t size) { return mxMalloc(size); }

void *calvorinAllocateZeroed(size_t count, size_t size) { return mxCalloc(count, size); }

void *calvorinResizeMemory(void *block, size_t size) { return mxRealloc(block, size); }

void calvorinReleaseMemory(void *block) { mxFree(block); }
