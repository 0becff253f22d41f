// The comparison count as MATLAB receives it. A 32-bit counter converts
// exactly; a 64-bit one converts to the nearest double (ties to even), exact
// up to 2^53: the conversion is a single correctly rounded operation.
#ifndef CALVORIN_COUNTVALUE_H
#define CALVORIN_COUNTVALUE_H

#include "calvorin.h"

static inline double countValue(ComparisonCount count) { return (double)count; }

#endif
