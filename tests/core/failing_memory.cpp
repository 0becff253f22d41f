#include "failing_memory.h"

#include <stdlib.h>

#include "allocation_schedule.h"
#include "memory.h"

namespace {
AllocationSchedule schedule;
int64_t live = 0;

bool mayAllocate() { return schedule.mayAllocate(); }
}  // namespace

void failAllocationAfter(int64_t successes) { schedule.failAfter(successes); }
int64_t allocationsMade() { return schedule.made; }
int64_t liveBlocks() { return live; }

void *calvorinAllocateMemory(size_t size) {
    if (!mayAllocate()) return nullptr;
    void *block = malloc(size);
    if (block != nullptr) ++live;
    return block;
}

void *calvorinAllocateZeroed(size_t count, size_t size) {
    if (!mayAllocate()) return nullptr;
    void *block = calloc(count, size);
    if (block != nullptr) ++live;
    return block;
}

void *calvorinResizeMemory(void *block, size_t size) {
    if (!mayAllocate()) return nullptr;
    void *moved = realloc(block, size);
    if (block == nullptr && moved != nullptr) ++live;
    return moved;
}

void calvorinReleaseMemory(void *block) {
    if (block != nullptr) --live;
    free(block);
}
