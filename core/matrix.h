// The population being sorted, as the core and the gateway share it: N rows
// (solutions) by M columns (objectives), column-major, every objective
// minimised. Process-wide, so one sort at a time. Callers of the library use
// sortFronts alone and leave these names to themselves.
#ifndef CALVORIN_MATRIX_H
#define CALVORIN_MATRIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

extern int32_t N;
extern int32_t M;
extern const double *f;

#ifdef __cplusplus
}
#endif

#endif
