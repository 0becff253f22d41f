#include "memory.h"

void *calvorinAllocateMemory(size_t size) { return malloc(size); }

void *calvorinAllocateZeroed(size_t count, size_t size) { return calloc(count, size); }

void *calvorinResizeMemory(void *block, size_t size) { return realloc(block, size); }

void calvorinReleaseMemory(void *block) { free(block); }
