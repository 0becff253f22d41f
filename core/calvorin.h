// The sorting core's whole contract: sort a population matrix into Pareto
// fronts and hand the front table back to the caller, who releases it.
//
// One sort runs at a time in a process: the core keeps the population it is
// sorting in process-wide variables of its own, named N, M and f. A caller
// may use those names inside its own functions, but a global variable of one
// of those names of its own cannot link with the static core library.
#ifndef CALVORIN_CORE_H
#define CALVORIN_CORE_H

#include <stddef.h>
#include <stdint.h>

// The Windows deliverable counts in 32 bits and wraps; every other build
// counts in 64 bits.
#ifdef CALVORIN_COUNT32
typedef uint32_t ComparisonCount;
#else
typedef uint64_t ComparisonCount;
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FrontTable {
    int32_t **fronts;    // fronts[k]: front k's row numbers (1-based), in placement order
    int32_t *frontSize;  // frontSize[k]: members of front k
    int32_t frontCount;
    ComparisonCount comparisonCount;
    void *memberBlocks;  // the storage every fronts[k] points into; released with the table
} FrontTable;

typedef enum SortOutcome {
    SORT_DONE,          // *table and *order hold the result
    SORT_BAD_INPUT,     // no values, or fewer than one row or one column
    SORT_OUT_OF_MEMORY  // an allocation failed; everything allocated was released
} SortOutcome;

// Sorts rows x columns values (column-major: objective m of row r, both
// 0-based, at values[r + m * rows]; every objective minimised). When done,
// *table holds the fronts and *order the presort order: all row numbers
// (1-based), rows ascending lexicographically by their objectives, equal rows
// by row number; with NaN, whose comparisons never decide, the order is
// whatever the presort makes of them. The rows are placed into fronts in that
// order, which is each front's member order. Both are the caller's to release
// (releaseSortResult). Otherwise nothing is left allocated and *table and
// *order are zeroed.
SortOutcome sortFronts(const double *values, int32_t rows, int32_t columns, FrontTable *table, int32_t **order);

// Frees the member lists, then order, frontSize and fronts.
void releaseSortResult(FrontTable *table, int32_t *order);

#ifdef __cplusplus
}
#endif

#endif
