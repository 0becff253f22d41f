// The core's own operations, shared between its files and its tests.
#ifndef CALVORIN_INTERNAL_H
#define CALVORIN_INTERNAL_H

#include "calvorin.h"
#include "check.h"
#include "matrix.h"
#include "memory.h"

struct FastProbe;

extern "C" {

// Which probe a sort uses. sortFronts takes the reference probe below a
// crossover of rows that falls with the objectives (sort.cpp), and the fast
// one from there on.
typedef enum ProbeMethod {
    PROBE_FAST,      // indexed probe; same outcome and count as the reference
    PROBE_REFERENCE  // the straightforward member-by-member probe
} ProbeMethod;

// sortFronts with the probe chosen by the caller, for the tests and the
// benchmark.
SortOutcome sortFrontsWith(ProbeMethod method, const double *values, int32_t rows, int32_t columns, FrontTable *table,
                           int32_t **order);
}

// One sort in progress: the front table plus what the fast probe keeps.
struct SortState {
    FrontTable table;
    struct FastProbe *index;  // null when probes scan members one by one
};

// The binary front search, for three objectives or fewer, over the fronts
// 0 ... last that exist when it starts: from lo = -1 and hi = last, each step
// probes front mid = upperMiddle(lo, hi) and hands the outcome to
// binaryStep. The upper bound is asymmetric: until a probe lowers hi, the last
// front is unprobed, so a dominating front just below it does not place the
// candidate there.
// invariant: -1 <= lo < mid <= hi <= last; front hi, when below last, was
// probed and does not dominate the candidate; no front is probed twice.

// Upper middle of lo >= -1 and hi >= 0: ceil((lo + hi) / 2), the position
// that floor((lo + hi) * 0.5 + 0.5) gives, in integers; unsigned, where the
// halving is a shift.
static inline int32_t upperMiddle(int32_t lo, int32_t hi) {
    return (int32_t)(((uint32_t)(lo + 1) + (uint32_t)hi) >> 1);
}

// Moves lo (front mid dominates) or hi (it does not) to mid, by masks rather
// than a conditional, which the compiler may make a branch on an outcome no
// predictor foresees, and says whether the search is over; the
// candidate then joins front lo + 1, a new front when lo is the last. The
// exits, on the updated bounds: not dominated, once hi follows lo; dominated,
// once hi follows lo unless hi is the unprobed last front, or once lo is the
// last (hi following lo leaves lo below the last).
static inline bool binaryStep(int32_t *lo, int32_t *hi, int32_t mid, int32_t last, bool dominated) {
    const int32_t keep = -(int32_t)dominated;  // all ones when dominated
    *lo = (mid & keep) | (*lo & ~keep);
    *hi = (*hi & keep) | (mid & ~keep);
    return ((*hi == *lo + 1) & (!dominated | (*hi < last))) | (*lo == last);
}

// Objective m (0-based) of row r (1-based), read from the column-major matrix.
// Computed in size_t so that no N x M below 2^64 can overflow the index.
static inline double objective(int32_t r, int32_t m) { return f[(size_t)(r - 1) + (size_t)m * (size_t)N]; }

extern "C" {

int compare(const void *a, const void *b);
int32_t *presort(void);
// presort, told whether the population holds no NaN (consistent); when
// leading is not null, also hands over in *leading a block holding the first
// min(M, 2) objectives of each row, in presort order, for the caller to
// release.
int32_t *calvorinPresortKeeping(double **leading, bool consistent);
bool calvorinHoldsNaN(void);

bool createFrontTable(SortState *state);
void calvorinReleaseMemberBlocks(FrontTable *table);
bool openFront(SortState *state, int32_t c);
bool appendToFront(SortState *state, int32_t k, int32_t c);
// The member-by-member probe; probeFront (index.h) picks the fastest exact one.
bool calvorinReferenceProbe(FrontTable *table, int32_t k, int32_t c);

bool placeSequential(SortState *state, int32_t c);
bool placeBinary(SortState *state, int32_t c);

// A front search: places candidate c with one append or one new front; false
// when memory runs out.
typedef bool (*PlaceCandidate)(SortState *state, int32_t c);

// sortFrontsWith, with the front search chosen by the caller.
SortOutcome calvorinSortFrontsUsing(ProbeMethod method, PlaceCandidate place, const double *values, int32_t rows,
                                    int32_t columns, FrontTable *table, int32_t **order);
}

#endif
