// Built with the deliverable's own core settings: fails to compile when a
// deliverable's comparison counter has the wrong width.
#include "calvorin.h"

static_assert(sizeof(((FrontTable *)nullptr)->comparisonCount) * 8 == CALVORIN_EXPECTED_COUNT_BITS,
              "the comparison counter has the wrong width for this deliverable");
