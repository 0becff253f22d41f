#include "index.h"
#include "internal.h"

// Every member list lives in a few shared blocks, each at least twice the
// size of the one before: a host that tracks each allocation (MATLAB's and
// Octave's mxMalloc do) then sees O(log N) of them, however many fronts there
// are. A list that outgrows its room moves to twice the room at the top of the
// newest block, or grows in place when it already stands there; the room it
// leaves is not reused, so the blocks hold at most about 8N row numbers.
struct MemberBlock {
    MemberBlock *previous;
    size_t capacity;  // row numbers
    size_t used;
    int32_t rows[1];  // capacity of them
};

static const size_t firstBlockRows = 256;

static size_t blockBytes(size_t capacity) { return offsetof(MemberBlock, rows) + capacity * sizeof(int32_t); }

// Room for `count` row numbers at the top of the newest block.
static int32_t *takeRows(FrontTable *table, size_t count) {
    MemberBlock *block = static_cast<MemberBlock *>(table->memberBlocks);
    if (block == nullptr || block->capacity - block->used < count) {
        size_t capacity = block == nullptr ? firstBlockRows : 2 * block->capacity;
        if (capacity < count) capacity = count;
        MemberBlock *fresh = static_cast<MemberBlock *>(calvorinAllocateMemory(blockBytes(capacity)));
        if (fresh == nullptr) return nullptr;
        fresh->previous = block;
        fresh->capacity = capacity;
        fresh->used = 0;
        table->memberBlocks = fresh;
        block = fresh;
    }
    int32_t *rows = block->rows + block->used;
    block->used += count;
    return rows;
}

// Doubles the room of a list of `size` row numbers (a power of two, which is
// its room) and returns where it now stands.
static int32_t *growRows(FrontTable *table, int32_t *rows, size_t size) {
    MemberBlock *block = static_cast<MemberBlock *>(table->memberBlocks);
    if (rows + size == block->rows + block->used && block->capacity - block->used >= size) {
        block->used += size;
        return rows;
    }
    int32_t *moved = takeRows(table, 2 * size);
    if (moved != nullptr) memcpy(moved, rows, size * sizeof(int32_t));
    return moved;
}

extern "C" void calvorinReleaseMemberBlocks(FrontTable *table) {
    MemberBlock *block = static_cast<MemberBlock *>(table->memberBlocks);
    while (block != nullptr) {
        MemberBlock *previous = block->previous;
        calvorinReleaseMemory(block);
        block = previous;
    }
    table->memberBlocks = nullptr;
}

extern "C" bool createFrontTable(SortState *state) {
    FrontTable *table = &state->table;
    table->fronts = static_cast<int32_t **>(calvorinAllocateMemory((size_t)N * sizeof(int32_t *)));
    table->frontSize = static_cast<int32_t *>(calvorinAllocateZeroed((size_t)N, sizeof(int32_t)));
    table->frontCount = 0;
    table->comparisonCount = 0;
    table->memberBlocks = nullptr;
    if (table->fronts == nullptr || table->frontSize == nullptr) {
        calvorinReleaseMemory(table->fronts);
        calvorinReleaseMemory(table->frontSize);
        table->fronts = nullptr;
        table->frontSize = nullptr;
        return false;
    }
    return true;
}

extern "C" bool openFront(SortState *state, int32_t c) {
    FrontTable *table = &state->table;
    int32_t k = table->frontCount;
    int32_t *members = takeRows(table, 1);
    if (members == nullptr) return false;
    if (state->index != nullptr && !openFrontIndex(state, k, c)) return false;
    members[0] = c;
    table->fronts[k] = members;
    table->frontSize[k] = 1;
    table->frontCount = k + 1;
    return true;
}

// A list's room is the next power of two at or above its size, so a list
// whose size is a power of two is full and doubles its room first.
extern "C" bool appendToFront(SortState *state, int32_t k, int32_t c) {
    FrontTable *table = &state->table;
    int32_t size = table->frontSize[k];
    if ((size & (size - 1)) == 0) {
        int32_t *grown = growRows(table, table->fronts[k], (size_t)size);
        if (grown == nullptr) return false;
        table->fronts[k] = grown;
    }
    if (state->index != nullptr && !appendToFrontIndex(state, k, c)) return false;
    table->fronts[k][size] = c;
    table->frontSize[k] = size + 1;
    return true;
}

// Member p dominates candidate c when no objective of p is strictly greater
// and not all are equal, by ordered IEEE comparison: an objective with NaN on
// either side neither stops the scan nor counts as equal, -0 equals +0. A
// member identical to c ends the probe uncounted; with two objectives only the
// newest member is examined, which suffices because members stand in presort
// order.
extern "C" bool calvorinReferenceProbe(FrontTable *table, int32_t k, int32_t c) {
    const int32_t *members = table->fronts[k];
    for (int32_t j = table->frontSize[k] - 1; j >= 0; --j) {
        int32_t p = members[j];
        int32_t equal = 0;
        bool stopped = false;
        for (int32_t m = 0; m < M; ++m) {
            double a = objective(p, m);
            double v = objective(c, m);
            if (a > v) {
                stopped = true;
                break;
            }
            if (a == v) ++equal;
        }
        if (equal == M) return false;
        table->comparisonCount += 1;
        if (!stopped) return true;
        if (M == 2) return false;
    }
    return false;
}
