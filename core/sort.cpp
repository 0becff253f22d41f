#include "index.h"

extern "C" void releaseSortResult(FrontTable *table, int32_t *order) {
    calvorinReleaseMemberBlocks(table);
    calvorinReleaseMemory(order);
    calvorinReleaseMemory(table->frontSize);
    calvorinReleaseMemory(table->fronts);
    table->fronts = nullptr;
    table->frontSize = nullptr;
    table->frontCount = 0;
    table->comparisonCount = 0;
}

// With three or more objectives the probes read each candidate's row from
// the matrix, one objective to a cache line: they are fetched while the row
// before is placed.
static inline void prefetchRow(int32_t r) {
    if (M < 3) return;
    for (int32_t m = 0; m < M; ++m) __builtin_prefetch(f + (size_t)(r - 1) + (size_t)m * (size_t)N);
}

static SortOutcome abandon(SortState *state, int32_t *order, FrontTable *table, int32_t **orderOut) {
    releaseIndex(state);
    releaseSortResult(&state->table, order);
    *table = state->table;
    *orderOut = nullptr;
    return SORT_OUT_OF_MEMORY;
}

// Sorts values (rows x columns, column-major) into fronts, taking the rows in
// presort order and placing each with place, whose probes go through method.
// On SORT_DONE *table and *orderOut hold the fronts and the presort order, for
// releaseSortResult; otherwise both are empty and nothing stays allocated.
// N, M and f are set only once the input is accepted, and stay set.
extern "C" SortOutcome calvorinSortFrontsUsing(ProbeMethod method, PlaceCandidate place, const double *values,
                                               int32_t rows, int32_t columns, FrontTable *table, int32_t **orderOut) {
    // Checked before N, M and f change: an empty population has no first
    // solution to open front 0 with.
    if (values == nullptr || rows < 1 || columns < 1) {
        *table = FrontTable{};
        *orderOut = nullptr;
        return SORT_BAD_INPUT;
    }
    f = values;
    N = rows;
    M = columns;
    SortState state = {};
    const bool consistent = !calvorinHoldsNaN();
    if (method == PROBE_FAST && !prepareIndex(&state)) return abandon(&state, nullptr, table, orderOut);
    int32_t *order = calvorinPresortKeeping(leadingObjectives(&state), consistent);
    if (order == nullptr) return abandon(&state, order, table, orderOut);
    if (state.index != nullptr && !settleIndex(&state, order, consistent))
        return abandon(&state, order, table, orderOut);
    if (!createFrontTable(&state)) return abandon(&state, order, table, orderOut);
    if (!openFront(&state, order[0])) return abandon(&state, order, table, orderOut);
    for (int32_t i = 1; i < N; ++i) {
        if (i + 1 < N) prefetchRow(order[i + 1]);
        if (!place(&state, order[i])) return abandon(&state, order, table, orderOut);
    }
    releaseIndex(&state);
    *table = state.table;
    *orderOut = order;
    return SORT_DONE;
}

extern "C" SortOutcome sortFrontsWith(ProbeMethod method, const double *values, int32_t rows, int32_t columns,
                                      FrontTable *table, int32_t **order) {
    return calvorinSortFrontsUsing(method, columns > 3 ? placeSequential : placeBinary, values, rows, columns, table,
                                   order);
}

// Below these many rows the reference probe is the faster: the indexed
// probe's set-up (its index and the kept leading objectives) costs more than
// it saves, and sooner the more objectives each probe compares. Both give the
// same fronts and count, so the choice is by time alone. Chosen where the two
// probes' medians per call cross in the table of calls on uniform rows,
// `calvorin-bench --tables calls` (its figures are in bench/README.md).
static const int32_t kReferenceBelowRowsTwoObjectives = 300;
static const int32_t kReferenceBelowRowsUpToFive = 150;
static const int32_t kReferenceBelowRowsMore = 100;

extern "C" SortOutcome sortFronts(const double *values, int32_t rows, int32_t columns, FrontTable *table,
                                  int32_t **order) {
    const int32_t crossover = columns == 2   ? kReferenceBelowRowsTwoObjectives
                              : columns <= 5 ? kReferenceBelowRowsUpToFive
                                             : kReferenceBelowRowsMore;
    return sortFrontsWith(columns >= 2 && rows < crossover ? PROBE_REFERENCE : PROBE_FAST, values, rows, columns,
                          table, order);
}
