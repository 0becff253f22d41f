// The binary front search, for three objectives or fewer.
#include "index.h"

// Binary search over the fronts that exist when the search starts. The upper
// bound is asymmetric: until a probe lowers hi, the last front is unprobed, so
// a dominating front just below it does not place c there.
// invariant: -1 <= lo < mid <= hi <= last; front hi, when below last, was
// probed and does not dominate c; no front is probed twice.
extern "C" bool placeBinary(SortState *state, int32_t c) {
    if (state->index != nullptr && state->index->searched.dimensions == 0) return placeBinaryByNewest(state, c);
    const int32_t last = state->table.frontCount - 1;
    int32_t lo = -1;
    int32_t hi = last;
    int32_t mid = upperMiddle(lo, hi);
    for (;;) {
        CALVORIN_ASSERT(-1 <= lo && lo < mid && mid <= hi && hi <= last);
        if (!probeFront(state, mid, c)) {
            if (mid == lo + 1) return appendToFront(state, mid, c);
            hi = mid;
        } else {
            if (mid + 1 == hi && hi < last) return appendToFront(state, hi, c);
            if (mid == last) return openFront(state, c);
            lo = mid;
        }
        mid = upperMiddle(lo, hi);
    }
}
