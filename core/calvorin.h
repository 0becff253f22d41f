// The sorting core's whole contract: sort a population matrix into Pareto
// fronts and hand the front table back to the caller, who releases it.
#ifndef CALVORIN_CORE_H
#define CALVORIN_CORE_H

#include "libc.h"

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

typedef enum ProbeMethod {
    PROBE_FAST,      // indexed probe; same outcome and count as the reference
    PROBE_REFERENCE  // the straightforward member-by-member probe
} ProbeMethod;

typedef enum SortOutcome {
    SORT_DONE,          // *table and *order hold the result
    SORT_BAD_INPUT,     // no values, or fewer than one row or one column
    SORT_OUT_OF_MEMORY  // an allocation failed; everything allocated was released
} SortOutcome;

// Sorts rows x columns values (column-major). When done, *table and *order
// are the caller's to release (releaseSortResult). Otherwise nothing is left
// allocated and *table and *order are zeroed.
SortOutcome sortFronts(const double *values, int32_t rows, int32_t columns, FrontTable *table, int32_t **order);
SortOutcome sortFrontsWith(ProbeMethod method, const double *values, int32_t rows, int32_t columns, FrontTable *table,
                           int32_t **order);

// Frees the member lists, then order, frontSize and fronts.
void releaseSortResult(FrontTable *table, int32_t *order);

#ifdef __cplusplus
}
#endif

#endif
