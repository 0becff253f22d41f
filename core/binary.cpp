// The front search for three objectives or fewer.
#include "index.h"

// Upper middle of lo and hi: ceil((lo + hi) / 2) for every sum >= -1, the
// position that floor((lo + hi) * 0.5 + 0.5) gives, in integers.
static inline int32_t middle(int32_t lo, int32_t hi) { return (int32_t)(((int64_t)lo + hi + 1) / 2); }

// Fills probes[b] for every b that the search below can meet from bounds lo
// and hi with made probes made, b being the first front that does not
// dominate the candidate (last + 1 when every front does): the search with
// both outcomes followed, the dominated one by iteration.
static void fillProbes(int32_t *probes, int32_t lo, int32_t hi, int32_t last, int32_t made) {
    for (;;) {
        const int32_t mid = middle(lo, hi);
        ++made;
        if (mid == lo + 1) {
            probes[mid] = made;
        } else {
            fillProbes(probes, lo, mid, last, made);
        }
        if (mid == last) {
            probes[last + 1] = made;
            return;
        }
        if (mid + 1 == hi && hi < last) {
            probes[hi] = made;
            return;
        }
        lo = mid;
    }
}

// The table of probes for the current fronts, once they have stood for a
// sixteenth as many candidates as there are fronts: it costs about two entries
// per front, and the fronts change with every candidate in a long chain. Null
// until then; false when memory runs out.
static bool probeTable(FastProbe *fast, int32_t fronts, const int32_t **table) {
    *table = nullptr;
    if (fronts != fast->seenFronts) {
        fast->seenFronts = fronts;
        fast->waited = 0;
    }
    if (fast->probeFronts != fronts) {
        if ((int64_t)++fast->waited * 16 < fronts) return true;
        if (fast->probesRoom < fronts + 1) {
            int64_t room = fast->probesRoom < 64 ? 64 : fast->probesRoom;
            while (room < fronts + 1) room *= 2;
            if (room > (int64_t)N + 1) room = (int64_t)N + 1;
            int32_t *probes =
                static_cast<int32_t *>(calvorinResizeMemory(fast->probes, (size_t)room * sizeof(int32_t)));
            if (probes == nullptr) return false;
            fast->probes = probes;
            fast->probesRoom = (int32_t)room;
        }
        fillProbes(fast->probes, -1, fronts - 1, fronts - 1, 0);
        fast->probeFronts = fronts;
        fast->waited = 0;
    }
    *table = fast->probes;
    return true;
}

// The search below with probeNewest's probes, for one or two objectives
// (Columns): the same probes in the same order, but the next one chosen by
// selection rather than by a branch on each outcome, which no predictor
// foresees. A one-objective row compares as if its second objective equalled
// the candidate's. While the newest members' last objectives (keys) rise with
// the front, and there is no NaN, front mid dominates exactly when its key is
// below the candidate's, or equal to it without the first objective equal (an
// identical row): two counts over the keys then decide every probe, and the
// probes read no member.
template <int32_t Columns>
static bool placeBinaryByNewest(SortState *state, int32_t c) {
    FastProbe *fast = state->index;
    const int32_t last = state->table.frontCount - 1;
    const double *v = fast->leading + (size_t)state->position * Columns;
    const double v0 = v[0], v1 = Columns == 2 ? v[1] : 0;
    const bool laddered = fast->laddered;
    int32_t below = 0, notAbove = 0;
    if (laddered) {
        const double w = v[Columns - 1];
        below = ladderRank(&fast->ladder, w, false);
        // Equal keys are rare: count them only when there is one.
        notAbove = below < fast->ladder.count && ladderKey(&fast->ladder, below) == w
                       ? ladderRank(&fast->ladder, w, true)
                       : below;
        const int32_t *probes;
        if (below == notAbove) {
            if (!probeTable(state->index, last + 1, &probes)) return false;
            if (probes != nullptr) {
                state->table.comparisonCount += (ComparisonCount)probes[below];
                return below > last ? openFront(state, c) : appendToFront(state, below, c);
            }
        }
    }
    // The loop below, with the exits restated on the updated bounds: front hi
    // takes c once hi follows lo, unless hi is the unprobed last front; c
    // opens a new front once lo is the last.
    int32_t lo = -1, hi = last;
    ComparisonCount count = 0;
    for (;;) {
        const int32_t mid = (int32_t)(((uint32_t)(lo + 1) + (uint32_t)hi) >> 1);
        bool identical, dominated;
        // Tested without a branch on either side, which would be unforeseeable.
        const bool keyDecides = (mid < below) | (mid >= notAbove);
        if (laddered & keyDecides) {
            identical = false;
            dominated = mid < below;
        } else {
            const double *p = fast->newest + (size_t)mid * Columns;
            const double p0 = p[0], p1 = Columns == 2 ? p[1] : v1;
            identical = (p0 == v0) & (p1 == v1);
            dominated = !identical & !(p0 > v0) & !(p1 > v1);
        }
        count += !identical;
        const int32_t keep = -(int32_t)dominated;  // all ones when dominated
        lo = (mid & keep) | (lo & ~keep);
        hi = (hi & keep) | (mid & ~keep);
        if (((hi == lo + 1) & (!dominated | (hi < last))) | (lo == last)) break;
    }
    state->table.comparisonCount += count;
    return lo == last ? openFront(state, c) : appendToFront(state, hi, c);
}

// Binary search over the fronts that exist when the search starts. The upper
// bound is asymmetric: until a probe lowers hi, the last front is unprobed, so
// a dominating front just below it does not place c there.
// invariant: -1 <= lo < mid <= hi <= last; front hi, when below last, was
// probed and does not dominate c; no front is probed twice.
extern "C" bool placeBinary(SortState *state, int32_t c) {
    if (state->index != nullptr && state->index->dimensions == 0)
        return M == 1 ? placeBinaryByNewest<1>(state, c) : placeBinaryByNewest<2>(state, c);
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
