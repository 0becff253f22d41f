// Every allocation of the core goes through these, so that a test build can
// link an allocator that fails on demand in their place.
#ifndef CALVORIN_MEMORY_H
#define CALVORIN_MEMORY_H

#include "libc.h"

#ifdef __cplusplus
extern "C" {
#endif

void *calvorinAllocateMemory(size_t size);
void *calvorinAllocateZeroed(size_t count, size_t size);
// Like realloc: on failure returns null and leaves the block as it was.
void *calvorinResizeMemory(void *block, size_t size);
void calvorinReleaseMemory(void *block);

#ifdef __cplusplus
}
#endif

#endif
