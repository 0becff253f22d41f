// NSGA-II's constrained domination: a feasible row beats every infeasible
// one, the lower of two total violations beats the higher, and feasible rows
// compare by Pareto dominance. So the feasible rows' own fronts come first,
// then one front per distinct total violation, ascending.
//
// A total is the sum of a row's positive entries in column order, so +Inf
// makes it Inf, -Inf adds nothing (it is not positive), and a finite sum
// that overflows is Inf too: every row whose total is Inf shares the last
// front. NaN is not positive either and adds nothing, though callers refuse
// it.
#include "check.h"
#include "selectionparts.h"

namespace {

// Every row's total violation, column by column.
void totalViolations(const double *violation, int32_t rows, int32_t violationColumns, double *total) {
    for (int32_t r = 0; r < rows; ++r) total[r] = 0;
    for (int32_t c = 0; c < violationColumns; ++c) {
        const double *column = violation + (size_t)c * (size_t)rows;
        for (int32_t r = 0; r < rows; ++r)
            if (column[r] > 0) total[r] += column[r];
    }
}

struct Parts {
    double *total;           // rows entries
    int32_t *feasibleRows;   // feasibleCount entries, ascending
    double *feasibleValues;  // feasibleCount x columns, column-major
    ValueKey *keys;          // 2 x infeasible rows: (total, row), and scratch
};

void releaseParts(Parts *parts) {
    calvorinReleaseMemory(parts->total);
    calvorinReleaseMemory(parts->feasibleRows);
    calvorinReleaseMemory(parts->feasibleValues);
    calvorinReleaseMemory(parts->keys);
    *parts = Parts{};
}

// The feasible rows' values copied into a matrix of their own, and the
// infeasible rows' keys in ascending order of total, equal totals in
// ascending row number.
bool splitRows(const double *values, int32_t rows, int32_t columns, int32_t feasibleCount, Parts *parts) {
    const int32_t infeasible = rows - feasibleCount;
    if (feasibleCount > 0) {
        parts->feasibleRows = static_cast<int32_t *>(calvorinAllocateMemory((size_t)feasibleCount * sizeof(int32_t)));
        parts->feasibleValues =
            static_cast<double *>(calvorinAllocateMemory((size_t)feasibleCount * (size_t)columns * sizeof(double)));
        if (parts->feasibleRows == nullptr || parts->feasibleValues == nullptr) return false;
    }
    if (infeasible > 0) {
        parts->keys = static_cast<ValueKey *>(calvorinAllocateMemory(2 * (size_t)infeasible * sizeof(ValueKey)));
        if (parts->keys == nullptr) return false;
    }
    int32_t feasible = 0, other = 0;
    for (int32_t r = 0; r < rows; ++r) {
        if (parts->total[r] == 0) {
            parts->feasibleRows[feasible++] = r + 1;
        } else {
            parts->keys[other++] = ValueKey{parts->total[r], r + 1};
        }
    }
    for (int32_t m = 0; m < columns && feasibleCount > 0; ++m) {
        const double *from = values + (size_t)m * (size_t)rows;
        double *to = parts->feasibleValues + (size_t)m * (size_t)feasibleCount;
        for (int32_t i = 0; i < feasibleCount; ++i) to[i] = from[parts->feasibleRows[i] - 1];
    }
    calvorinSortKeys(parts->keys, parts->keys + infeasible, infeasible);
    return true;
}

int32_t distinctTotals(const ValueKey *keys, int32_t count) {
    int32_t levels = 0;
    for (int32_t i = 0; i < count; ++i)
        if (i == 0 || keys[i].value != keys[i - 1].value) ++levels;
    return levels;
}

// The feasible fronts (table, over the copied rows) mapped back to row
// numbers, then one front per run of equal totals.
bool joinFronts(const FrontTable *table, const Parts *parts, int32_t rows, int32_t infeasible, Fronts *fronts) {
    if (!calvorinAllocateFronts(fronts, rows, table->frontCount + distinctTotals(parts->keys, infeasible)))
        return false;
    int32_t k = 0, at = 0;
    for (; k < table->frontCount; ++k) {
        fronts->start[k] = at;
        for (int32_t i = 0; i < table->frontSize[k]; ++i)
            fronts->members[at++] = parts->feasibleRows[table->fronts[k][i] - 1];
    }
    for (int32_t i = 0; i < infeasible; ++i) {
        if (i == 0 || parts->keys[i].value != parts->keys[i - 1].value) fronts->start[k++] = at;
        fronts->members[at++] = parts->keys[i].row;
    }
    CALVORIN_ASSERT(k == fronts->count && at == rows);
    fronts->start[k] = at;
    return true;
}

}  // namespace

extern "C" bool calvorinConstrainedFronts(const double *values, int32_t rows, int32_t columns, const double *violation,
                                          int32_t violationColumns, Fronts *fronts) {
    *fronts = Fronts{};
    Parts parts = {};
    parts.total = static_cast<double *>(calvorinAllocateMemory((size_t)rows * sizeof(double)));
    if (parts.total == nullptr) return false;
    totalViolations(violation, rows, violationColumns, parts.total);
    int32_t feasibleCount = 0;
    for (int32_t r = 0; r < rows; ++r) feasibleCount += parts.total[r] == 0;
    if (feasibleCount == rows) {
        // Every row feasible: the rows themselves, sorted in place.
        releaseParts(&parts);
        return calvorinParetoFronts(values, rows, columns, fronts);
    }
    if (!splitRows(values, rows, columns, feasibleCount, &parts)) {
        releaseParts(&parts);
        return false;
    }
    FrontTable table = {};
    int32_t *order = nullptr;
    if (feasibleCount > 0 && sortFronts(parts.feasibleValues, feasibleCount, columns, &table, &order) != SORT_DONE) {
        releaseParts(&parts);
        return false;
    }
    const bool done = joinFronts(&table, &parts, rows, rows - feasibleCount, fronts);
    if (feasibleCount > 0) releaseSortResult(&table, order);
    releaseParts(&parts);
    return done;
}
