// The MATLAB function calvorin_select: [chosen, rank, d] = calvorin_select(P,
// n) or calvorin_select(P, n, 'Violation', V), NSGA-II's n survivors with
// every row's front number and crowding distance. The arguments are checked
// here, P as arguments.h reads it; the core sorts once and chooses
// (calvorinSelect). A call naming 'Reference' or 'Memory' is NSGA-III's
// (reference.cpp).
#include "arguments.h"
#include "hostmemory.h"
#include "memory.h"
#include "reference.h"

namespace {

const Gateway selection = {"calvorin_select", "select", "out of memory: the survivors could not be chosen"};

// n: a real numeric scalar of any numeric class (not logical, not char),
// whole, from 0 to rows.
bool readSurvivors(const mxArray *array, int32_t rows, int32_t *survivors) {
    if (!mxIsNumeric(array) || mxIsComplex(array) || mxGetM(array) != 1 || mxGetN(array) != 1) return false;
    const double value = mxGetScalar(array);
    if (!(value >= 0 && value <= rows) || value != (double)(int32_t)value) return false;
    *survivors = (int32_t)value;
    return true;
}

// V: a real, full double matrix of rows rows and any number of columns; NaN
// is refused by the caller. No columns is no constraint.
bool readViolation(const mxArray *array, int32_t rows, const double **values, int32_t *columns) {
    const size_t count = mxGetN(array);
    if (!mxIsDouble(array) || mxIsSparse(array) || mxIsComplex(array) || mxGetNumberOfDimensions(array) != 2 ||
        mxGetM(array) != (size_t)rows || count > (size_t)INT32_MAX) {
        return false;
    }
    *columns = (int32_t)count;
    *values = rows == 0 || count == 0 ? nullptr : mxGetPr(array);
    return true;
}

// The first NaN's place (0-based), column by column; -1 when there is none.
int64_t firstNaN(const double *values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (values[i] != values[i]) return (int64_t)i;
    }
    return -1;
}

}  // namespace

bool readSurvivorCount(const mxArray *array, int32_t rows, int32_t *survivors) {
    if (readSurvivors(array, rows, survivors)) return true;
    Message text;
    text << "N must be a whole number from 0 to " << rows << ", the number of rows of P";
    refuse(&selection, "survivors", text.value());
    return false;
}

void refuseSelection(SelectOutcome outcome) {
    if (outcome == SELECT_BAD_INPUT) {
        refuse(&selection, "population", populationText);
    } else {
        refuseMemory(&selection);
    }
}

bool openChoice(int outputCount, int32_t rows, int32_t survivors, Choice *choice) {
    // D before the host memory opens: a host that ends the call on a failed
    // allocation then leaves nothing of ours open.
    choice->distanceOutput = outputCount >= 3 ? mxCreateDoubleMatrix((mwSize)(int64_t)rows, 1, mxREAL) : nullptr;
    openHostMemory();
    choice->chosen = static_cast<int32_t *>(calvorinAllocateMemory((size_t)survivors * sizeof(int32_t)));
    choice->rank = static_cast<int32_t *>(calvorinAllocateMemory((size_t)rows * sizeof(int32_t)));
    choice->distanceBlock = choice->distanceOutput != nullptr
                                ? nullptr
                                : static_cast<double *>(calvorinAllocateMemory((size_t)rows * sizeof(double)));
    choice->distance = choice->distanceOutput != nullptr ? mxGetPr(choice->distanceOutput) : choice->distanceBlock;
    return choice->chosen != nullptr && choice->rank != nullptr && (choice->distance != nullptr || rows == 0);
}

void deliverChoice(Choice *choice, int outputCount, mxArray *outputs[], int32_t rows, int32_t survivors) {
    outputs[0] = doubleColumn(choice->chosen, survivors);
    if (outputCount >= 2) outputs[1] = doubleColumn(choice->rank, rows);
    if (choice->distanceOutput != nullptr) outputs[2] = choice->distanceOutput;
    choice->distanceOutput = nullptr;
}

void closeChoice(Choice *choice) {
    if (choice->distanceOutput != nullptr) mxDestroyArray(choice->distanceOutput);
    calvorinReleaseMemory(choice->chosen);
    calvorinReleaseMemory(choice->rank);
    calvorinReleaseMemory(choice->distanceBlock);
    closeHostMemory();
}

bool readConstraints(const mxArray *array, int32_t rows, const double **violation, int32_t *constraints) {
    if (!readViolation(array, rows, violation, constraints)) {
        Message text;
        text << "V must be a real, full double matrix of " << rows << " rows, one for each row of P";
        refuse(&selection, "violation", text.value());
        return false;
    }
    const int64_t at = *violation == nullptr ? -1 : firstNaN(*violation, (size_t)rows * (size_t)*constraints);
    if (at >= 0) {
        Message text;
        text << "V holds NaN (row " << at % rows + 1 << ", column " << at / rows + 1
             << "): every constraint value must be a number";
        refuse(&selection, "violationNaN", text.value());
        return false;
    }
    return true;
}

extern "C" CALVORIN_EXPORT void mexFunction(int outputCount, mxArray *outputs[], int inputCount,
                                            const mxArray *inputs[]) {
    if (namesReference(inputCount, inputs)) {
        selectReference(outputCount, outputs, inputCount, inputs);
        return;
    }
    if (inputCount != 2 && inputCount != 4) {
        refuse(&selection, "inputs",
               "two inputs are required, the population P and the number N of survivors "
               "(four with the constraints: 'Violation', V)");
        return;
    }
    if (outputCount > 3) {
        refuse(&selection, "outputs", "there are three outputs at most, CHOSEN, RANK and D");
        return;
    }
    Population population;
    if (!readPopulation(inputs[0], &population)) {
        refuse(&selection, "population", populationText);
        return;
    }
    const int32_t rows = population.rows;
    int32_t survivors = 0;
    if (!readSurvivorCount(inputs[1], rows, &survivors)) return;
    const double *violation = nullptr;
    int32_t constraints = 0;
    if (inputCount == 4) {
        if (!isOptionName(inputs[2], "violation")) {
            refuse(&selection, "option", "the third input must be the name 'Violation', the fourth its matrix V");
            return;
        }
        if (!readConstraints(inputs[3], rows, &violation, &constraints)) return;
    }

    Choice choice;
    SelectOutcome outcome = SELECT_OUT_OF_MEMORY;
    if (openChoice(outputCount, rows, survivors, &choice)) {
        outcome = calvorinSelect(population.values, rows, population.columns, violation, constraints, survivors,
                                 choice.chosen, choice.rank, choice.distance);
    }
    if (outcome == SELECT_DONE) deliverChoice(&choice, outputCount, outputs, rows, survivors);
    closeChoice(&choice);
    if (outcome != SELECT_DONE) refuseSelection(outcome);
}
