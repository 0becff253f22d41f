#include "index.h"
#include "internal.h"

extern "C" bool createFrontTable(SortState *state) {
    FrontTable *table = &state->table;
    table->fronts = static_cast<int32_t **>(allocateMemory((size_t)N * sizeof(int32_t *)));
    table->frontSize = static_cast<int32_t *>(allocateZeroed((size_t)N, sizeof(int32_t)));
    table->frontCount = 0;
    table->comparisonCount = 0;
    if (table->fronts == nullptr || table->frontSize == nullptr) {
        releaseMemory(table->fronts);
        releaseMemory(table->frontSize);
        table->fronts = nullptr;
        table->frontSize = nullptr;
        return false;
    }
    return true;
}

// Member lists grow by doubling, so a front of s members holds room for the
// next power of two: the whole table stays within 2N row numbers however
// many fronts there are.
extern "C" bool openFront(SortState *state, int32_t c) {
    FrontTable *table = &state->table;
    int32_t k = table->frontCount;
    int32_t *members = static_cast<int32_t *>(allocateMemory(sizeof(int32_t)));
    if (members == nullptr) return false;
    if (state->index != nullptr && !openFrontIndex(state, k, c)) {
        releaseMemory(members);
        return false;
    }
    members[0] = c;
    table->fronts[k] = members;
    table->frontSize[k] = 1;
    table->frontCount = k + 1;
    return true;
}

extern "C" bool appendToFront(SortState *state, int32_t k, int32_t c) {
    FrontTable *table = &state->table;
    int32_t size = table->frontSize[k];
    if ((size & (size - 1)) == 0) {
        void *grown = resizeMemory(table->fronts[k], 2 * (size_t)size * sizeof(int32_t));
        if (grown == nullptr) return false;
        table->fronts[k] = static_cast<int32_t *>(grown);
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
extern "C" bool referenceProbe(FrontTable *table, int32_t k, int32_t c) {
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
