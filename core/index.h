// The fast probe: per-front indexes that find, for a candidate, the newest
// member not worse than it in any objective. That one position decides the
// probe's outcome and its count exactly as the member-by-member scan does.
#ifndef CALVORIN_INDEX_H
#define CALVORIN_INDEX_H

#include "internal.h"

struct FrontForest;

struct FastProbe {
    int32_t dimensions;     // D = M - 1 objectives searched; 0 with one or two objectives
    int32_t capacity;       // front slots allocated below
    double *newest;         // one or two objectives: front k's newest member, M values at k * M
    double *leading;        // one or two objectives: every row's values, in presort order
    FrontForest *forests;   // three or more objectives
    double *candidate;      // the row being placed, objectives 1 ... M - 1
    double candidateFirst;  // and its objective 0
    int32_t loadedRow;
    // A segment tree over the fronts: leaf k holds front k's newest member
    // (objectives 1 ... M - 1); with more than three objectives each node above
    // holds the largest value in each objective below it.
    int64_t newestLeaves;  // a power of two
    double *newestBound;   // node i at i * D; root 1, leaves from newestLeaves
};

// Sets up the fast probe, for a population that holds no NaN (one that does
// leaves state->index null, and the probe scans members). False only when
// memory runs out.
bool prepareIndex(SortState *state);
// Where the presort is to leave the rows' first objectives for the fast probe,
// or null.
double *leadingObjectives(SortState *state);
bool openFrontIndex(SortState *state, int32_t k, int32_t c);
bool appendToFrontIndex(SortState *state, int32_t k, int32_t c);
// Sequential search, no NaN: every front before the first whose newest member
// is worse than c in some objective dominates c through that newest member,
// at one counted comparison each, unless the last of them is identical to c.
// Counts those comparisons and returns the first front still to be probed; sets
// *identical when that front is to take c without a probe. Skips nothing (0)
// with three objectives or fewer, where the bounds are not kept.
int32_t skipDominatingFronts(SortState *state, int32_t c, bool *identical);

// Three or more objectives.
bool indexedProbe(SortState *state, int32_t k, int32_t c);
void releaseIndex(SortState *state);

// One or two objectives, no NaN: the newest member decides, and it is either
// identical to the candidate or not worse in the first objective.
inline bool probeNewest(SortState *state, int32_t k) {
    const FastProbe *fast = state->index;
    const double *p = fast->newest + (size_t)k * M;
    const double *v = fast->leading + (size_t)state->position * M;
    bool identical = p[0] == v[0] && (M == 1 || p[1] == v[1]);
    if (identical) return false;
    state->table.comparisonCount += 1;
    return M == 1 || p[1] <= v[1];
}

// Whether a member of front k dominates candidate c; counts as the reference
// probe does, whichever way it is answered.
inline bool probeFront(SortState *state, int32_t k, int32_t c) {
    if (state->index == nullptr) return referenceProbe(&state->table, k, c);
    if (state->index->dimensions == 0) return probeNewest(state, k);
    return indexedProbe(state, k, c);
}

#endif
