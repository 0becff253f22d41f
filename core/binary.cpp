// The binary front search, for three objectives or fewer (its rule beside
// binaryStep, internal.h).
#include "index.h"

extern "C" bool placeBinary(SortState *state, int32_t c) {
    if (state->index != nullptr && state->index->kind == PROBE_NEWEST) return placeBinaryByNewest(state, c);
    const int32_t last = state->table.frontCount - 1;
    int32_t lo = -1, hi = last;
    for (;;) {
        const int32_t mid = upperMiddle(lo, hi);
        CALVORIN_ASSERT(-1 <= lo && lo < mid && mid <= hi && hi <= last);
        if (binaryStep(&lo, &hi, mid, last, probeFront(state, mid, c)))
            return lo == last ? openFront(state, c) : appendToFront(state, lo + 1, c);
    }
}
