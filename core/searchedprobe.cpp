// The searched probe: probeFront for three objectives or more, and for one
// when NaN leaves objective 0 out of order.
//
// The reference probe visits members newest first, counts each until it meets
// one that is not worse than the candidate in any objective, and stops there:
// that member ends the probe uncounted when it is identical to the candidate
// and dominates it otherwise. So the probe is fully decided by j, the member
// index (its place in the front, the oldest 0) of the newest member not worse
// in any objective:
//   none:        not dominated, frontSize counted;
//   identical:   not dominated, frontSize - 1 - j counted;
//   otherwise:   dominated, frontSize - j counted.
// Without NaN the presort puts every member before the candidate in the first
// objective, so only objectives 1 ... M - 1 are searched. With NaN the order is
// not transitive; when it leaves some row below an earlier one in objective 0,
// all M objectives are searched. An objective with NaN on either side is never
// worse, so a member's NaN is held as -inf and the candidate's as +inf; a row
// holding NaN is identical to no row, which is checked on the rows themselves.
//
// Each front keeps its newest member in the newest-member tree and the older
// ones in its forest; the newest is searched first, then the forest, newest
// place first, so the first member found is j. With two searched objectives a
// front keeps its older members in its skyline instead, while that stays
// small.
#include "forest.h"
#include "index.h"
#include "skyline.h"

namespace {

// NaN as the candidate is held: never worse, whatever it is compared with.
inline double candidateValue(double x) { return x == x ? x : __builtin_huge_val(); }

// Makes row c the candidate the searches compare with. A row already loaded
// is kept, since a placement probes many fronts with one candidate.
void loadCandidate(SearchedProbe *searched, int32_t c) {
    Candidate *candidate = &searched->candidate;
    if (candidate->row == c) return;
    bool holdsNaN = false;
    for (int32_t m = 0; m < M; ++m) {
        double v = objective(c, m);
        candidate->values[m] = v;
        holdsNaN |= v != v;
    }
    for (int32_t m = 0; m < searched->dimensions; ++m) {
        candidate->point[m] = candidateValue(candidate->values[m + searched->firstObjective]);
        candidate->single[m] = (float)candidate->point[m];
    }
    candidate->holdsNaN = holdsNaN;
    candidate->row = c;
}

bool samePoint(const double *p, const double *c, int32_t d) {
    for (int32_t m = 0; m < d; ++m)
        if (!(p[m] == c[m])) return false;
    return true;
}

// On the rows themselves, where NaN equals nothing.
bool identicalToCandidate(const Candidate *candidate, int32_t p) {
    if (candidate->holdsNaN) return false;
    for (int32_t m = 0; m < M; ++m)
        if (!(objective(p, m) == candidate->values[m])) return false;
    return true;
}

// Whether member p, whose searched objectives stand at stored, is identical to
// the candidate. Without NaN the stored values can tell. With NaN they can
// still tell a difference, for a candidate without NaN, which is held as it
// is: a member's NaN, held as -inf, differs from it unless it is -inf there.
// Only a match sends the question to the rows.
bool identicalMember(const SearchedProbe *searched, const double *stored, int32_t p) {
    const Candidate *candidate = &searched->candidate;
    if (candidate->holdsNaN || !samePoint(stored, candidate->point, searched->dimensions)) return false;
    if (!searched->exactPoints) return identicalToCandidate(candidate, p);
    return objective(p, 0) == candidate->values[0];
}

// The newest member of front k.
inline int32_t newestRow(const FrontTable *table, int32_t k) { return table->fronts[k][table->frontSize[k] - 1]; }

}  // namespace

bool settleSearchedProbe(SearchedProbe *searched, int32_t firstObjective, bool consistent) {
    searched->exactPoints = consistent;
    searched->firstObjective = firstObjective;
    searched->dimensions = M - firstObjective;
    searched->splitFrom = searched->dimensions > 1 && firstObjective == 0 ? 1 : 0;
    searched->usesSkylines = searched->dimensions == kSkylineCoordinates;
    searched->newest.dimensions = searched->dimensions;
    // The bounds above the leaves serve the sequential search alone.
    searched->newest.keepsBounds = M > 3;
    Candidate *candidate = &searched->candidate;
    candidate->point = static_cast<double *>(calvorinAllocateMemory((size_t)searched->dimensions * sizeof(double)));
    candidate->single =
        static_cast<float *>(calvorinAllocateZeroed((size_t)paddedWidth(searched->dimensions), sizeof(float)));
    candidate->values = static_cast<double *>(calvorinAllocateMemory((size_t)M * sizeof(double)));
    return candidate->point != nullptr && candidate->single != nullptr && candidate->values != nullptr;
}

// Room in a per-front array of slots for slots fronts, the new ones empty.
template <typename T>
bool reserveSlots(T **array, int32_t before, int32_t slots) {
    T *resized = static_cast<T *>(calvorinResizeMemory(*array, (size_t)slots * sizeof(T)));
    if (resized == nullptr) return false;
    for (int32_t i = before; i < slots; ++i) resized[i] = T{};
    *array = resized;
    return true;
}

// Whether front k's members but its newest stand in its skyline; asked only
// of a front with more than one member.
inline bool inSkyline(const SearchedProbe *searched, int32_t k) {
    CALVORIN_ASSERT(!searched->usesSkylines || k < searched->skylineSlots);
    return searched->usesSkylines && !searched->skylines[k].outgrown;
}

// The newest member lives in the newest-member tree alone; it joins the
// front's skyline or forest when the next member arrives, so that a front of
// one member (there are N of them in a chain) allocates neither.
bool recordSearchedMember(SearchedProbe *searched, int32_t k, int32_t j, int32_t c) {
    const int32_t slots = frontSlotsFor(searched->frontSlots, k);
    if (slots != searched->frontSlots) {
        if (!reserveSlots(&searched->forests, searched->frontSlots, slots)) return false;
        searched->frontSlots = slots;
    }
    // Skylines have room only for fronts up to the last to take a second
    // member: none at all in a chain, where every front holds one.
    const int32_t skylineSlots = j > 0 && searched->usesSkylines ? frontSlotsFor(searched->skylineSlots, k) : 0;
    if (skylineSlots > searched->skylineSlots) {
        if (!reserveSlots(&searched->skylines, searched->skylineSlots, skylineSlots)) return false;
        searched->skylineSlots = skylineSlots;
    }
    NewestTree *newest = &searched->newest;
    if (!reserveNewest(newest, k)) return false;
    if (j > 0 && inSkyline(searched, k)) {
        Skyline *skyline = &searched->skylines[k];
        if (!addToSkyline(skyline, j - 1, newestOf(newest, k))) return false;
        if (skyline->count - skyline->dropped > kSkylineMost &&
            !moveToForest(skyline, &searched->forests[k], searched->splitFrom))
            return false;
    } else if (j > 0 && !addToForest(&searched->forests[k], j - 1, newestOf(newest, k), searched->dimensions,
                                     searched->splitFrom)) {
        return false;
    }
    setNewest(newest, k, f + (size_t)(c - 1) + (size_t)searched->firstObjective * (size_t)N, (size_t)N);
    return true;
}

int32_t skipDominatingFronts(SortState *state, int32_t c, bool *identical) {
    SearchedProbe *searched = &state->index->searched;
    FrontTable *table = &state->table;
    *identical = false;
    if (M <= 3) return 0;
    loadCandidate(searched, c);
    const Candidate *candidate = &searched->candidate;
    const int32_t first = firstWorse(&searched->newest, table->frontCount, candidate->point);
    // Without NaN an identical newest member can only stand in the last of
    // these fronts: a later front's members are dominated by some member of
    // every earlier front, and no member of a front dominates another. With NaN
    // neither holds, and the bounds find the first.
    int32_t taker = first;
    if (first > 0 && searched->exactPoints) {
        if (identicalToCandidate(candidate, newestRow(table, first - 1))) taker = first - 1;
    } else if (first > 0 && !candidate->holdsNaN) {
        int32_t k = firstIdentical(&searched->newest, first, candidate->point, [&](int32_t front) {
            return identicalToCandidate(candidate, newestRow(table, front));
        });
        if (k >= 0) taker = k;
    }
    *identical = taker < first;
    table->comparisonCount += (ComparisonCount)taker;
    return taker;
}

// Finds j and counts as the reference probe does.
bool indexedProbe(SortState *state, int32_t k, int32_t c) {
    SearchedProbe *searched = &state->index->searched;
    FrontTable *table = &state->table;
    const int32_t size = table->frontSize[k];
    loadCandidate(searched, c);
    const Candidate *candidate = &searched->candidate;
    int32_t j;
    bool identical;
    const double *newest = newestOf(&searched->newest, k);
    if (notWorse<0>(newest, candidate->point, searched->dimensions)) {
        j = size - 1;
        identical = identicalMember(searched, newest, table->fronts[k][j]);
    } else {
        const double *stored = nullptr;
        const Query query = {candidate->point, candidate->single};
        // A front of one member has no older ones to search.
        j = size == 1               ? -1
            : inSkyline(searched, k) ? searchSkyline(&searched->skylines[k], query, &stored)
                                     : searchForestOf(&searched->forests[k], query, searched->dimensions, &stored);
        if (j < 0) {
            table->comparisonCount += (ComparisonCount)size;
            return false;
        }
        CALVORIN_ASSERT(j < size - 1);
        identical = identicalMember(searched, stored, table->fronts[k][j]);
    }
    if (identical) {
        table->comparisonCount += (ComparisonCount)(size - 1 - j);
        return false;
    }
    table->comparisonCount += (ComparisonCount)(size - j);
    return true;
}

void releaseSearchedProbe(SearchedProbe *searched) {
    if (searched->forests != nullptr) {
        for (int32_t k = 0; k < searched->frontSlots; ++k) releaseForest(&searched->forests[k]);
    }
    if (searched->skylines != nullptr) {
        for (int32_t k = 0; k < searched->skylineSlots; ++k) releaseSkyline(&searched->skylines[k]);
    }
    calvorinReleaseMemory(searched->forests);
    calvorinReleaseMemory(searched->skylines);
    releaseNewest(&searched->newest);
    calvorinReleaseMemory(searched->candidate.point);
    calvorinReleaseMemory(searched->candidate.values);
    calvorinReleaseMemory(searched->candidate.single);
}
