// The core's own operations, shared between its files and its tests.
#ifndef CALVORIN_INTERNAL_H
#define CALVORIN_INTERNAL_H

#include "calvorin.h"
#include "memory.h"

struct FastProbe;

// One sort in progress: the front table plus what the fast probe keeps.
struct SortState {
    FrontTable table;
    ProbeMethod method;
    struct FastProbe *index;  // null when probes scan members one by one
};

// Objective m (0-based) of row r (1-based), read from the column-major matrix.
// Computed in size_t so that no N x M below 2^64 can overflow the index.
static inline double objective(int32_t r, int32_t m) {
    return f[(size_t)(r - 1) + (size_t)m * (size_t)N];
}

extern "C" {
int compare(const void *a, const void *b);
int32_t *presort(void);

bool createFrontTable(SortState *state);
bool openFront(SortState *state, int32_t c);
bool appendToFront(SortState *state, int32_t k, int32_t c);
bool probeFront(SortState *state, int32_t k, int32_t c);

bool placeSequential(SortState *state, int32_t c);
bool placeBinary(SortState *state, int32_t c);
}

#endif
