// After the sort: every row's front number and crowding distance, and the
// survivors NSGA-II keeps. C linkage and no C++ run time, as the sort itself,
// so that the MEX-files, calvorin-sort and any later binding share one
// definition. Row numbers are 1-based throughout, as in the sort's result.
#ifndef CALVORIN_SELECTION_H
#define CALVORIN_SELECTION_H

#include "calvorin.h"

#ifdef __cplusplus
extern "C" {
#endif

// Fronts as a caller hands them in: front k (0-based) is members[start[k]]
// ... members[start[k + 1] - 1]; start has frontCount + 1 entries, start[0]
// is 0 and start never falls. A front may be empty: it still takes a number.
typedef struct FrontList {
    const int32_t *members;
    const int32_t *start;
    int32_t frontCount;
} FrontList;

typedef enum FrontsCheck {
    FRONTS_COVER_ROWS,    // every row 1 ... rows stands in exactly one front
    FRONTS_ROW_OUTSIDE,   // *row: the first member, front by front, below 1 or above rows
    FRONTS_ROW_REPEATED,  // *row: the first member, front by front, seen before
    FRONTS_ROW_MISSING    // *row: the lowest row standing in no front
} FrontsCheck;

// rank[r - 1] = k + 1 for the front k that holds row r (rank has rows
// entries). Unless the fronts cover the rows, rank's contents are undefined
// and *row names the offending row. Allocates nothing.
FrontsCheck calvorinRankFronts(const FrontList *fronts, int32_t rows, int32_t *rank, int32_t *row);

// distance[r - 1]: NSGA-II's crowding distance of row r within its own front,
// the fronts given by rank (1 ... frontCount, as calvorinRankFronts makes it);
// values is rows x columns, column-major, as sortFronts reads it. rows may be
// 0. False only when memory runs out; nothing is then left allocated.
bool calvorinCrowding(const double *values, int32_t rows, int32_t columns, const int32_t *rank, int32_t frontCount,
                      double *distance);

typedef enum SelectOutcome {
    SELECT_DONE,          // chosen, rank and distance hold the result
    SELECT_BAD_INPUT,     // columns below 1, rows below 0, or survivors outside 0 ... rows;
                          // also no values for rows above 0, or violationColumns below 0
    SELECT_OUT_OF_MEMORY  // an allocation failed; everything allocated was released
} SelectOutcome;

// NSGA-II's survivors: sorts values (rows x columns, column-major), then
// writes the survivors' row numbers to chosen (survivors entries): whole
// fronts in order while they fit, each in ascending row number, then the cut
// front by descending crowding distance, equal distances in ascending row
// number. rank and distance (rows entries each) receive every row's front
// number (1 first) and crowding distance.
//
// violation is null, or rows x violationColumns constraint values,
// column-major, none of them NaN (the caller refuses NaN). A row's violation
// is the sum of its positive entries in column order; 0 is feasible.
// Feasible rows take the first fronts, sorted by Pareto dominance; the
// infeasible rows follow, one front per distinct total violation in
// ascending order. An Inf entry makes the total Inf, a -Inf entry adds
// nothing (it is not positive); every row whose total is Inf, from an Inf
// entry or a sum beyond the largest double, stands in the last front. With
// rows 0 there is nothing to do, and no pointer is read.
SelectOutcome calvorinSelect(const double *values, int32_t rows, int32_t columns, const double *violation,
                             int32_t violationColumns, int32_t survivors, int32_t *chosen, int32_t *rank,
                             double *distance);

#ifdef __cplusplus
}
#endif

#endif
