// The front search for more than three objectives.
#include "index.h"

// Tries the fronts in order; the first one that does not dominate c takes it.
extern "C" bool placeSequential(SortState *state, int32_t c) {
    const int32_t last = state->table.frontCount - 1;
    int32_t k = 0;
    if (state->index != nullptr) {
        bool identical;
        k = skipDominatingFronts(state, c, &identical);
        if (identical) return appendToFront(state, k, c);
    }
    for (; k <= last; ++k) {
        if (!probeFront(state, k, c)) return appendToFront(state, k, c);
    }
    return openFront(state, c);
}

