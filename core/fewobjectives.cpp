// The probe for one or two objectives (one only while the presort leaves
// objective 0 in order), where front k's newest member decides: with two the
// reference probe examines no other member, with one in order no member is
// worse than the candidate. Each front's newest member is kept by its
// leading objectives, which the presort hands over for every row.
//
// Without NaN, placeBinaryByNewest goes further: the newest members' last
// objectives rise with the front (the ladder's keys, ladder.h), so that two
// counts over the keys decide every probe, and once the fronts stand still
// for a while a table gives the number of probes the search would make.
#include "index.h"

namespace {

// Fills probeCounts[b] for every b that placeBinary's search can meet from
// bounds lo and hi after `made` probes, b being the first front that does not
// dominate the candidate (last + 1 when every front does): the search with
// both outcomes followed, the dominated one by iteration.
void fillProbeCounts(int32_t *probeCounts, int32_t lo, int32_t hi, int32_t last, int32_t made) {
    for (;;) {
        const int32_t mid = upperMiddle(lo, hi);
        ++made;
        int32_t notLo = lo, notHi = hi;
        if (binaryStep(&notLo, &notHi, mid, last, false)) {
            probeCounts[notLo + 1] = made;
        } else {
            fillProbeCounts(probeCounts, notLo, notHi, last, made);
        }
        if (binaryStep(&lo, &hi, mid, last, true)) {
            probeCounts[lo + 1] = made;
            return;
        }
    }
}

// The table of probe counts for the current fronts, once they have stood for
// a sixteenth as many candidates as there are fronts: it costs about two
// entries per front, and the fronts change with every candidate in a long
// chain. Null until then; false when memory runs out.
bool probeCountTable(FewObjectiveProbe *few, int32_t fronts, const int32_t **table) {
    *table = nullptr;
    if (fronts != few->seenFronts) {
        few->seenFronts = fronts;
        few->waited = 0;
    }
    if (few->countedFronts != fronts) {
        if ((int64_t)++few->waited * 16 < fronts) return true;
        if (few->probeCountsRoom < fronts + 1) {
            int64_t room = few->probeCountsRoom < 64 ? 64 : few->probeCountsRoom;
            while (room < fronts + 1) room *= 2;
            if (room > (int64_t)N + 1) room = (int64_t)N + 1;
            int32_t *counts =
                static_cast<int32_t *>(calvorinResizeMemory(few->probeCounts, (size_t)room * sizeof(int32_t)));
            if (counts == nullptr) return false;
            few->probeCounts = counts;
            few->probeCountsRoom = (int32_t)room;
        }
        fillProbeCounts(few->probeCounts, -1, fronts - 1, fronts - 1, 0);
        few->countedFronts = fronts;
        few->waited = 0;
    }
    *table = few->probeCounts;
    return true;
}

// placeBinary's search with probeNewest's probes, for one or two objectives
// (Columns): the same probes in the same order, with every outcome computed
// rather than branched on, which no predictor foresees. A one-objective row
// compares as if its second objective equalled the candidate's. While the
// keys are laddered, front mid dominates exactly when its key is below the
// candidate's, or equal to it without the first objective equal (an
// identical row): two counts over the keys then decide every probe, and the
// probes read no member.
template <int32_t Columns>
bool placeBinaryByNewestOf(SortState *state, int32_t c) {
    FastProbe *fast = state->index;
    FewObjectiveProbe *few = &fast->few;
    const int32_t last = state->table.frontCount - 1;
    const double *v = fast->leading + (size_t)few->position * Columns;
    const double v0 = v[0], v1 = Columns == 2 ? v[1] : 0;
    const bool laddered = few->laddered;
    int32_t below = 0, notAbove = 0;
    if (laddered) {
        const double w = v[Columns - 1];
        below = ladderRank(&few->ladder, w, false);
        // Equal keys are rare: count them only when there is one.
        notAbove = below < few->ladder.count && ladderKey(&few->ladder, below) == w ? ladderRank(&few->ladder, w, true)
                                                                                    : below;
        const int32_t *probeCounts;
        if (below == notAbove) {
            if (!probeCountTable(few, last + 1, &probeCounts)) return false;
            if (probeCounts != nullptr) {
                state->table.comparisonCount += (ComparisonCount)probeCounts[below];
                return below > last ? openFront(state, c) : appendToFront(state, below, c);
            }
        }
    }
    int32_t lo = -1, hi = last;
    ComparisonCount count = 0;
    for (;;) {
        const int32_t mid = upperMiddle(lo, hi);
        CALVORIN_ASSERT(lo < mid && mid <= hi);
        bool identical, dominated;
        // Tested without a branch on either side, which would be unforeseeable.
        const bool keyDecides = (mid < below) | (mid >= notAbove);
        if (laddered & keyDecides) {
            identical = false;
            dominated = mid < below;
        } else {
            const double *p = few->newestRows + (size_t)mid * Columns;
            const double p0 = p[0], p1 = Columns == 2 ? p[1] : v1;
            identical = (p0 == v0) & (p1 == v1);
            dominated = !identical & !(p0 > v0) & !(p1 > v1);
        }
        count += !identical;
        if (binaryStep(&lo, &hi, mid, last, dominated)) break;
    }
    state->table.comparisonCount += count;
    return lo == last ? openFront(state, c) : appendToFront(state, lo + 1, c);
}

// Makes key front k's newest key, unless that breaks the keys' order, which
// ends the ladder's use for this sort.
bool ladderNewest(FewObjectiveProbe *few, int32_t k, double key) {
    const KeyLadder *ladder = &few->ladder;
    if ((k > 0 && ladderKey(ladder, k - 1) > key) || (k + 1 < ladder->count && ladderKey(ladder, k + 1) < key)) {
        few->laddered = false;
        return true;
    }
    return ladderPut(&few->ladder, k, key);
}

}  // namespace

bool recordNewestRow(SortState *state, int32_t k) {
    FastProbe *fast = state->index;
    FewObjectiveProbe *few = &fast->few;
    const int32_t slots = frontSlotsFor(few->frontSlots, k);
    if (slots != few->frontSlots) {
        double *rows = static_cast<double *>(calvorinResizeMemory(few->newestRows, (size_t)slots * M * sizeof(double)));
        if (rows == nullptr) return false;
        few->newestRows = rows;
        few->frontSlots = slots;
    }
    const double *row = fast->leading + (size_t)few->position++ * M;
    for (int32_t m = 0; m < M; ++m) few->newestRows[(size_t)k * M + m] = row[m];
    return !few->laddered || ladderNewest(few, k, row[M - 1]);
}

bool probeNewest(SortState *state, int32_t k) {
    const FastProbe *fast = state->index;
    const double *p = fast->few.newestRows + (size_t)k * M;
    const double *v = fast->leading + (size_t)fast->few.position * M;
    bool identical = p[0] == v[0] && (M == 1 || p[1] == v[1]);
    if (identical) return false;
    state->table.comparisonCount += 1;
    return !(p[0] > v[0]) && (M == 1 || !(p[1] > v[1]));
}

bool placeBinaryByNewest(SortState *state, int32_t c) {
    return M == 1 ? placeBinaryByNewestOf<1>(state, c) : placeBinaryByNewestOf<2>(state, c);
}

void releaseFewObjectiveProbe(FewObjectiveProbe *few) {
    calvorinReleaseMemory(few->newestRows);
    releaseLadder(&few->ladder);
    calvorinReleaseMemory(few->probeCounts);
}
