#include "index.h"

bool prepareIndex(SortState *state) {
    state->rows = nullptr;
    state->index = nullptr;
    return true;
}

bool openFrontIndex(SortState *, int32_t, int32_t) { return true; }

bool appendToFrontIndex(SortState *, int32_t, int32_t) { return true; }

bool indexedProbe(SortState *, int32_t, int32_t) { return false; }

void releaseIndex(SortState *state) {
    releaseMemory(const_cast<double *>(state->rows));
    state->rows = nullptr;
    state->index = nullptr;
}
