// The core's own operations, shared between its files and its tests.
#ifndef CALVORIN_INTERNAL_H
#define CALVORIN_INTERNAL_H

#include "calvorin.h"
#include "check.h"
#include "matrix.h"
#include "memory.h"

struct FastProbe;

extern "C" {

// Which probe a sort uses; sortFronts always takes the fast one.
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
    int32_t position;         // presort position of the row being placed
};

// Upper middle of lo and hi, where placeBinary probes next: ceil((lo + hi) / 2)
// for every sum >= -1, the position that floor((lo + hi) * 0.5 + 0.5) gives,
// in integers.
static inline int32_t upperMiddle(int32_t lo, int32_t hi) { return (int32_t)(((int64_t)lo + hi + 1) / 2); }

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
