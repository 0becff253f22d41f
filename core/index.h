// The fast probe: per-front indexes that find, for a candidate, the newest
// member not worse than it in any objective. That one member decides the
// probe's outcome and its count exactly as the member-by-member scan does.
#ifndef CALVORIN_INDEX_H
#define CALVORIN_INDEX_H

#include "internal.h"

struct FrontForest;

// Keys in non-decreasing order with levels of block maxima above them, so
// that the number of keys below a value costs one block of 16 per level.
const int32_t kLadderBlock = 16;
const int32_t kLadderLevels = 8;  // 16^8 keys, more than there can be fronts
struct KeyLadder {
    int32_t count;   // keys held
    int32_t levels;  // levels in use; the top one is a single block
    int64_t room;    // keys level 0 has room for: a power of two, at least one block
    double *level[kLadderLevels];
};
// Sets key k, or appends it when k is the count; the caller keeps the keys
// in order. False only when memory runs out.
bool ladderPut(KeyLadder *ladder, int32_t k, double key);
double ladderKey(const KeyLadder *ladder, int32_t k);
// Keys below w, or not above it.
int32_t ladderRank(const KeyLadder *ladder, double w, bool orEqual);
void releaseLadder(KeyLadder *ladder);

struct FastProbe {
    // D objectives searched, from objective firstObjective on: M - 1 from
    // objective 1 while the presort leaves no member worse than a later row in
    // objective 0 (always so without NaN), else all M; 0 for the newest-member
    // probe (probeNewest), which suffices with two objectives, and with one
    // when objective 0 is in order.
    int32_t dimensions;
    int32_t firstObjective;
    // Coordinates from here on choose the trees' splits: objective 0, which
    // the presort nearly orders, would split off no candidates.
    int32_t splitFrom;
    // No NaN in the population: the index holds the rows' own values. With
    // NaN it holds a member's NaN as -inf and the candidate's as +inf, which
    // keeps "not worse" as the reference probe has it but not identity.
    bool exactPoints;
    // probeNewest without NaN: front k's newest member's last objective is key
    // k, while the keys rise with k (they do without NaN; the search checks).
    bool laddered;
    KeyLadder ladder;
    // With laddered keys and no key equal to the candidate's, the fronts below
    // the candidate's rank dominate it and no other does: then the search
    // makes probes[b] probes, for the probeFronts fronts the table is for.
    int32_t *probes;
    int32_t probesRoom;
    int32_t probeFronts;
    int32_t seenFronts;      // the front count when the last candidate came
    int32_t waited;          // candidates since then, or since the table went stale
    int32_t capacity;        // front slots allocated below
    double *newest;          // probeNewest: front k's newest member, M values at k * M
    double *leading;         // one or two objectives: every row's values, in presort order
    FrontForest *forests;    // searched probes
    double *candidate;       // the row being placed: its searched objectives, NaN as +inf
    float *candidateSingle;  // the same in single precision, padded to whole vectors of four
    double *candidateRow;    // and all M objectives as they are
    bool candidateHoldsNaN;
    int32_t loadedRow;
    // A segment tree over the fronts: leaf k holds front k's newest member (its
    // D searched objectives); with more than three objectives each node above
    // holds the largest value in each objective below it.
    int64_t newestLeaves;  // a power of two
    double *newestBound;   // node i at i * D; root 1, leaves from newestLeaves
};

// Sets up the fast probe before the presort, so that the presort can hand
// it the leading objectives. False only when memory runs out.
bool prepareIndex(SortState *state);
// Where the presort is to hand over the rows' first objectives for the fast
// probe, or null.
double **leadingObjectives(SortState *state);
// Once the presort's order is known: which objectives the probes search, and
// room for the candidate. consistent: the population holds no NaN. False
// only when memory runs out.
bool settleIndex(SortState *state, const int32_t *order, bool consistent);
bool openFrontIndex(SortState *state, int32_t k, int32_t c);
bool appendToFrontIndex(SortState *state, int32_t k, int32_t c);
// Sequential search: every front before the first whose newest member is
// worse than c in some objective dominates c through that newest member, at
// one counted comparison each, unless that newest member is identical to c.
// Counts those comparisons and returns the first front still to be probed; sets
// *identical when that front is to take c without a probe. Skips nothing (0)
// with three objectives or fewer, where the bounds are not kept.
int32_t skipDominatingFronts(SortState *state, int32_t c, bool *identical);

// The searched probe, when dimensions > 0.
bool indexedProbe(SortState *state, int32_t k, int32_t c);
void releaseIndex(SortState *state);

// Two objectives, or one that the presort leaves in order: the newest member
// decides. With two the reference probe examines no other member; with one in
// order no member is worse than the candidate.
inline bool probeNewest(SortState *state, int32_t k) {
    const FastProbe *fast = state->index;
    const double *p = fast->newest + (size_t)k * M;
    const double *v = fast->leading + (size_t)state->position * M;
    bool identical = p[0] == v[0] && (M == 1 || p[1] == v[1]);
    if (identical) return false;
    state->table.comparisonCount += 1;
    return !(p[0] > v[0]) && (M == 1 || !(p[1] > v[1]));
}

// Whether a member of front k dominates candidate c; counts as the reference
// probe does, whichever way it is answered.
inline bool probeFront(SortState *state, int32_t k, int32_t c) {
    if (state->index == nullptr) return calvorinReferenceProbe(&state->table, k, c);
    if (state->index->dimensions == 0) return probeNewest(state, k);
    return indexedProbe(state, k, c);
}

#endif
