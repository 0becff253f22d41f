#include "memory.h"

void *allocateMemory(size_t size) { return malloc(size); }

void *allocateZeroed(size_t count, size_t size) { return calloc(count, size); }

void *resizeMemory(void *block, size_t size) { return realloc(block, size); }

void releaseMemory(void *block) { free(block); }
