// The fast probe: probeFront answered with the outcome and the count of the
// member-by-member probe (calvorinReferenceProbe), without visiting members
// one by one. Two probes, which never run together in one sort:
//
//   fewobjectives.cpp  one or two objectives (one only while the presort
//                      leaves objective 0 in order): the newest member of a
//                      front decides, with a ladder of keys that settles most
//                      binary-search probes without reading a member;
//   searchedprobe.cpp  everything else: per front, the newest member in the
//                      newest-member tree (newesttree.h) and the older ones in
//                      a forest (forest.h) of static k-d trees (kdtree.h),
//                      searched for the newest member not worse than the
//                      candidate, or, with two searched objectives, a
//                      front's skyline (skyline.h) of the members that could
//                      be that one; why that one member settles the outcome
//                      and the count is written at the top of searchedprobe.cpp.
//
// index.cpp chooses between them once the presort's order is known, and
// hands each placement to the one chosen. Every part opens with its contract.
#ifndef CALVORIN_INDEX_H
#define CALVORIN_INDEX_H

#include "internal.h"
#include "ladder.h"
#include "newesttree.h"

struct FrontForest;
struct Skyline;

// The one- and two-objective probe's state.
struct FewObjectiveProbe {
    double *newestRows;  // front k's newest member: its M objectives at k * M
    int32_t frontSlots;  // fronts newestRows has room for
    // Without NaN: front k's newest member's last objective is key k, while
    // the keys rise with k (they do without NaN; each update checks).
    bool laddered;
    KeyLadder ladder;
    // With laddered keys and no key equal to the candidate's, the fronts below
    // the candidate's rank dominate it and no other does: then the binary
    // search makes probeCounts[b] probes, for the countedFronts fronts the
    // table is for.
    int32_t *probeCounts;
    int32_t probeCountsRoom;
    int32_t countedFronts;
    int32_t seenFronts;  // the front count when the last candidate came
    int32_t waited;      // candidates since then, or since the table went stale
    int32_t position;    // presort position of the row being placed: the rows placed so far
};

// The row being placed, as the searched probe compares with it; loaded once
// for all the fronts one placement probes.
struct Candidate {
    int32_t row;  // the row loaded, 0 before the first
    bool holdsNaN;
    double *values;  // its M objectives as they are
    double *point;   // its searched objectives, NaN as +inf, which is never worse
    float *single;   // the same in single precision, padded to whole vectors of four
};

// The searched probe's state.
struct SearchedProbe {
    // D objectives searched, from objective firstObjective on: M - 1 from
    // objective 1 while the presort leaves no member worse than a later row in
    // objective 0 (always so without NaN), else all M.
    int32_t dimensions;
    int32_t firstObjective;
    // Coordinates from here on choose the trees' splits: objective 0, which
    // the presort nearly orders, would split off no candidates.
    int32_t splitFrom;
    // No NaN in the population: the index holds the rows' own values. With
    // NaN it holds a member's NaN as -inf and the candidate's as +inf, which
    // keeps "not worse" as the reference probe has it but not identity.
    bool exactPoints;
    int32_t frontSlots;    // fronts forests has room for
    FrontForest *forests;  // front k's members but its newest
    // With two searched objectives, front k's members but its newest stand in
    // skyline k instead, until it outgrows its limit.
    bool usesSkylines;
    int32_t skylineSlots;  // fronts skylines has room for
    Skyline *skylines;
    NewestTree newest;
    Candidate candidate;
};

// Which of the two probes serves the sort, chosen once in settleIndex.
enum ProbeKind {
    PROBE_NEWEST,   // fewobjectives.cpp: the newest member decides
    PROBE_SEARCHED  // searchedprobe.cpp
};

struct FastProbe {
    ProbeKind kind;
    double *leading;         // one or two objectives: every row's values, in presort order
    FewObjectiveProbe few;   // when kind is PROBE_NEWEST
    SearchedProbe searched;  // when kind is PROBE_SEARCHED
};

// The index's life cycle (index.cpp).
// Sets up the fast probe before the presort, so that the presort can hand
// it the leading objectives. False only when memory runs out.
bool prepareIndex(SortState *state);
// Where the presort is to hand over the rows' first objectives for the fast
// probe, or null.
double **leadingObjectives(SortState *state);
// Once the presort's order is known: which probe serves this sort, and what
// it needs. consistent: the population holds no NaN. False only when memory
// runs out.
bool settleIndex(SortState *state, const int32_t *order, bool consistent);
bool openFrontIndex(SortState *state, int32_t k, int32_t c);
bool appendToFrontIndex(SortState *state, int32_t k, int32_t c);
void releaseIndex(SortState *state);

// The room, in fronts, that per-front arrays holding slots fronts need for
// front k: at least 16, grown by doubling, but never beyond N, the most
// fronts there can be.
inline int32_t frontSlotsFor(int32_t slots, int32_t k) {
    if (k < slots) return slots;
    int32_t capacity = slots < 16 ? 16 : slots;
    while (capacity <= k) capacity = capacity > N / 2 ? N : 2 * capacity;
    return capacity;
}

// The one- and two-objective probe (fewobjectives.cpp).
// Makes the row being placed front k's newest member, and moves on to the
// next presort position.
bool recordNewestRow(SortState *state, int32_t k);
bool probeNewest(SortState *state, int32_t k);
// placeBinary for this probe: the same probes in the same order.
bool placeBinaryByNewest(SortState *state, int32_t c);
void releaseFewObjectiveProbe(FewObjectiveProbe *few);

// The searched probe (searchedprobe.cpp).
bool settleSearchedProbe(SearchedProbe *searched, int32_t firstObjective, bool consistent);
// Makes row c member j of front k.
bool recordSearchedMember(SearchedProbe *searched, int32_t k, int32_t j, int32_t c);
// The probe of front k for candidate c.
bool indexedProbe(SortState *state, int32_t k, int32_t c);
// Sequential search: every front before the first whose newest member is
// worse than c in some objective dominates c through that newest member, at
// one counted comparison each, unless that newest member is identical to c.
// Counts those comparisons and returns the first front still to be probed; sets
// *identical when that front is to take c without a probe. Skips nothing (0)
// with three objectives or fewer, where the bounds are not kept.
int32_t skipDominatingFronts(SortState *state, int32_t c, bool *identical);
void releaseSearchedProbe(SearchedProbe *searched);

// Whether a member of front k dominates candidate c; counts as the reference
// probe does, whichever way it is answered.
inline bool probeFront(SortState *state, int32_t k, int32_t c) {
    if (state->index == nullptr) return calvorinReferenceProbe(&state->table, k, c);
    if (state->index->kind == PROBE_NEWEST) return probeNewest(state, k);
    return indexedProbe(state, k, c);
}

#endif
