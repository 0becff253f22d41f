// calvorin_select's NSGA-III form: the options 'Reference', Z and 'Memory',
// MEMORY (with 'Violation', V or without it), their checks and the call of
// the core's calvorinSelectReference. select_gateway.cpp hands a call over
// here when it names either option.
#ifndef CALVORIN_REFERENCE_H
#define CALVORIN_REFERENCE_H

#include "arguments.h"

// The option's name in any case, as MATLAB's own name-value arguments; name
// is given in lower case.
bool isOptionName(const mxArray *array, const char *name);

// Whether an option name among inputs 3, 5, ... is 'Reference' or 'Memory'.
bool namesReference(int inputCount, const mxArray *inputs[]);

// [chosen, rank, d, memory] = calvorin_select(P, n, ..., 'Reference', Z, ...).
void selectReference(int outputCount, mxArray *outputs[], int inputCount, const mxArray *inputs[]);

// select_gateway.cpp's readers, which refuse as calvorin_select refuses: N
// (0 to rows) and V (rows rows, no NaN; null and 0 columns when it has none).
bool readSurvivorCount(const mxArray *array, int32_t rows, int32_t *survivors);
bool readConstraints(const mxArray *array, int32_t rows, const double **violation, int32_t *constraints);
// The refusal of a choice the core did not make (outcome not SELECT_DONE).
void refuseSelection(SelectOutcome outcome);

#endif
