// In place of the core: a sort that refuses every population, as the core
// refuses one without values.
#include "calvorin.h"

extern "C" SortOutcome sortFronts(const double *, int32_t, int32_t, FrontTable *table, int32_t **order) {
    *table = FrontTable{};
    *order = nullptr;
    return SORT_BAD_INPUT;
}

extern "C" void releaseSortResult(FrontTable *, int32_t *) {}
