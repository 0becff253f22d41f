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

// The outputs of a choice while the core makes it: D first, when it is asked
// for (the core writes the distances straight into it), then, in host memory
// that openChoice opens, CHOSEN, RANK and the distances' own block when D is
// not asked for. openChoice is false when an allocation failed; closeChoice
// releases what is left (D too, unless deliverChoice handed it over) and
// closes the host memory.
typedef struct Choice {
    mxArray *distanceOutput;
    int32_t *chosen;
    int32_t *rank;
    double *distanceBlock;
    double *distance;
} Choice;
bool openChoice(int outputCount, int32_t rows, int32_t survivors, Choice *choice);
// CHOSEN, RANK and D, as many as asked for, into outputs.
void deliverChoice(Choice *choice, int outputCount, mxArray *outputs[], int32_t rows, int32_t survivors);
void closeChoice(Choice *choice);

#endif
