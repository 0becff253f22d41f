#include "failing_memory.h"

#include <stdlib.h>

#include "memory.h"

namespace {
int64_t remaining = -1;
int64_t made = 0;
int64_t live = 0;

bool mayAllocate() {
    ++made;
    if (remaining == 0) return false;
    if (remaining > 0) --remaining;
    return true;
}
}  // namespace

void failAllocationAfter(int64_t successes) {
    remaining = successes;
    made = 0;
}
int64_t allocationsMade() { return made; }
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
