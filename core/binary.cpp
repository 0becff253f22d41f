#include "index.h"

// Upper middle of lo and hi: ceil((lo + hi) / 2) for every sum >= -1, the
// position that floor((lo + hi) * 0.5 + 0.5) gives, in integers.
static inline int32_t middle(int32_t lo, int32_t hi) { return (int32_t)(((int64_t)lo + hi + 1) / 2); }

// Binary search over the fronts that exist when the search starts. The upper
// bound is asymmetric: until a probe lowers hi, the last front is unprobed, so
// a dominating front just below it does not place c there.
// invariant: -1 <= lo < mid <= hi <= last; front hi, when below last, was
// probed and does not dominate c; no front is probed twice.
extern "C" bool placeBinary(SortState *state, int32_t c) {
    const int32_t last = state->table.frontCount - 1;
    int32_t lo = -1;
    int32_t hi = last;
    int32_t mid = middle(lo, hi);
    for (;;) {
        if (!probeFront(state, mid, c)) {
            if (mid == lo + 1) return appendToFront(state, mid, c);
            hi = mid;
        } else {
            if (mid + 1 == hi && hi < last) return appendToFront(state, hi, c);
            if (mid == last) return openFront(state, c);
            lo = mid;
        }
        mid = middle(lo, hi);
    }
}
