// A core allocator that never has memory, so that every sort fails.
#include <stdlib.h>

#include "memory.h"

void *allocateMemory(size_t) { return nullptr; }

void *allocateZeroed(size_t, size_t) { return nullptr; }

void *resizeMemory(void *, size_t) { return nullptr; }

void releaseMemory(void *block) { free(block); }
