// An allocator for tests that fails the k-th allocation and counts live blocks.
#ifndef CALVORIN_TESTS_FAILING_MEMORY_H
#define CALVORIN_TESTS_FAILING_MEMORY_H

#include <stdint.h>

// Allocations (malloc, calloc or growing realloc) that succeed before one
// fails; negative never fails.
void failAllocationAfter(int64_t successes);
int64_t allocationsMade();
int64_t liveBlocks();

#endif
