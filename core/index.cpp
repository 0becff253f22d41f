// The index's life cycle (index.h): prepared before the presort, settled on
// one of its two probes once the presort's order is known, told of every
// placement, released with the sort.
#include "index.h"

namespace {

// Whether the presort leaves some row below an earlier one in objective 0,
// NaN aside: only NaN's broken transitivity can.
bool firstObjectiveOutOfOrder(SortState *state, const int32_t *order) {
    const double *leading = state->index->leading;
    double highest = -__builtin_huge_val();
    for (int32_t i = 0; i < N; ++i) {
        double v = leading != nullptr ? leading[(size_t)i * M] : objective(order[i], 0);
        if (v < highest) return true;
        if (v > highest) highest = v;
    }
    return false;
}

bool recordMember(SortState *state, int32_t k, int32_t j, int32_t c) {
    FastProbe *fast = state->index;
    if (fast->kind == PROBE_NEWEST) return recordNewestRow(state, k);
    return recordSearchedMember(&fast->searched, k, j, c);
}

}  // namespace

double **leadingObjectives(SortState *state) {
    return state->index != nullptr && M <= 2 ? &state->index->leading : nullptr;
}

bool prepareIndex(SortState *state) {
    FastProbe *fast = static_cast<FastProbe *>(calvorinAllocateZeroed(1, sizeof(FastProbe)));
    if (fast == nullptr) return false;
    state->index = fast;
    return true;
}

// Two objectives, or one that the presort leaves in order: the newest member
// decides. With two the reference probe examines no other member; with one in
// order no member is worse than the candidate. Everything else is searched.
bool settleIndex(SortState *state, const int32_t *order, bool consistent) {
    FastProbe *fast = state->index;
    const bool allObjectives = M != 2 && !consistent && firstObjectiveOutOfOrder(state, order);
    if (M <= 2 && !allObjectives) {
        fast->kind = PROBE_NEWEST;
        fast->few.laddered = consistent;
        return true;
    }
    fast->kind = PROBE_SEARCHED;
    return settleSearchedProbe(&fast->searched, allObjectives ? 0 : 1, consistent);
}

bool openFrontIndex(SortState *state, int32_t k, int32_t c) { return recordMember(state, k, 0, c); }

bool appendToFrontIndex(SortState *state, int32_t k, int32_t c) {
    return recordMember(state, k, state->table.frontSize[k], c);
}

void releaseIndex(SortState *state) {
    FastProbe *fast = state->index;
    if (fast == nullptr) return;
    releaseSearchedProbe(&fast->searched);
    releaseFewObjectiveProbe(&fast->few);
    calvorinReleaseMemory(fast->leading);
    calvorinReleaseMemory(fast);
    state->index = nullptr;
}
