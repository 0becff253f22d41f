// The fast probe: per-front indexes that find, for a candidate, the newest
// member not worse than it in any objective. That one position decides the
// probe's outcome and its count exactly as the member-by-member scan does.
#ifndef CALVORIN_INDEX_H
#define CALVORIN_INDEX_H

#include "internal.h"

// Sets up the indexes when the population allows the fast path (it holds no
// NaN and has at least three objectives); otherwise leaves state->index null
// and the probe scans members. False only when memory runs out.
bool prepareIndex(SortState *state);
bool openFrontIndex(SortState *state, int32_t k, int32_t c);
bool appendToFrontIndex(SortState *state, int32_t k, int32_t c);
bool indexedProbe(SortState *state, int32_t k, int32_t c);
void releaseIndex(SortState *state);

#endif
