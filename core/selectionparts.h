// The parts calvorinSelect is built from, shared between its files and the
// tests: a sort of (value, row) keys, crowding distance over a front list,
// and the fronts of constrained domination.
#ifndef CALVORIN_SELECTIONPARTS_H
#define CALVORIN_SELECTIONPARTS_H

#include "memory.h"
#include "selection.h"

extern "C" {

typedef struct ValueKey {
    double value;
    int32_t row;
} ValueKey;

// Sorts keys[0, count) by ascending value, equal values (-0 equal to +0) by
// ascending row, whatever order they come in; none may be NaN. scratch holds
// count keys. Fastest on keys nearly in order already.
void calvorinSortKeys(ValueKey *keys, ValueKey *scratch, int32_t count);

// distance[r - 1] for every row r of values (rows x columns, column-major):
// its crowding distance within the front of fronts that holds it. Every row
// stands in exactly one front, members in any order. False only when memory
// runs out, with nothing left allocated.
bool calvorinCrowdFronts(const double *values, int32_t rows, int32_t columns, const FrontList *fronts,
                         double *distance);

// Fronts built by calvorinSelect: members (rows entries) and start
// (count + 1 entries) in two blocks of their own, for calvorinReleaseFronts.
typedef struct Fronts {
    int32_t *members;
    int32_t *start;
    int32_t count;
} Fronts;

// Room for rows members and count fronts; false, with *fronts empty, when
// memory runs out.
bool calvorinAllocateFronts(Fronts *fronts, int32_t rows, int32_t count);
void calvorinReleaseFronts(Fronts *fronts);

// sortFronts' fronts of values, in its member order. False when memory runs
// out, with *fronts empty and nothing left allocated. rows is at least 1.
bool calvorinParetoFronts(const double *values, int32_t rows, int32_t columns, Fronts *fronts);

// The fronts calvorinSelect and calvorinSelectReference choose from, with
// every row's front number in rank, after their common checks of the
// arguments: Pareto fronts, or constrained domination's with a violation.
// Unless SELECT_DONE with rows above 0, *fronts is empty.
SelectOutcome calvorinRankedFronts(const double *values, int32_t rows, int32_t columns, const double *violation,
                                   int32_t violationColumns, int32_t survivors, Fronts *fronts, int32_t *rank);

// The fronts of constrained domination: the feasible rows (total violation
// 0) sorted by sortFronts among themselves, then one front per distinct total
// violation, ascending. False only when memory runs out, with *fronts empty
// and nothing left allocated. rows is at least 1.
bool calvorinConstrainedFronts(const double *values, int32_t rows, int32_t columns, const double *violation,
                               int32_t violationColumns, Fronts *fronts);
}

#endif
