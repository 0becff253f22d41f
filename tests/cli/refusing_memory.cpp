// A core allocator that never has memory, so that every sort fails.
#include <stdlib.h>

#include "memory.h"

void *calvorinAllocateMemory(size_t) { return nullptr; }

void *calvorinAllocateZeroed(size_t, size_t) { return nullptr; }

void *calvorinResizeMemory(void *, size_t) { return nullptr; }

void calvorinReleaseMemory(void *block) { free(block); }
