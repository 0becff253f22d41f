#include "reference.h"

#include "memory.h"
#include "niching.h"

namespace {

const Gateway selection = {"calvorin_select", "select", "out of memory: the survivors could not be chosen"};

const char *const memoryFields[] = {"ideal", "worst", "extremes"};

// A real, full, two-dimensional double matrix.
bool isRealMatrix(const mxArray *array) {
    return array != nullptr && mxIsDouble(array) && !mxIsSparse(array) && !mxIsComplex(array) &&
           mxGetNumberOfDimensions(array) == 2;
}

// Z: H-by-M directions, each finite, nonnegative and not all zero, as the
// core's association needs them (it divides by each direction's length).
bool readReference(const mxArray *array, int32_t columns, ReferenceSet *reference) {
    const size_t count = mxGetM(array);
    if (!isRealMatrix(array) || count < 1 || count > (size_t)INT32_MAX) {
        refuse(&selection, "reference", "Z must be a real, full double matrix of reference directions, one a row");
        return false;
    }
    if (mxGetN(array) != (size_t)columns) {
        Message text;
        text << "Z must have " << columns << " columns, one for each objective of P";
        refuse(&selection, "referenceColumns", text.value());
        return false;
    }
    const double *z = mxGetPr(array);
    for (size_t h = 0; h < count; ++h) {
        bool zero = true;
        for (int32_t m = 0; m < columns; ++m) {
            const double v = z[h + (size_t)m * count];
            const char *reason = v - v != 0 ? "referenceValue" : v < 0 ? "referenceNegative" : nullptr;
            if (reason != nullptr) {
                Message text;
                text << "every value of Z must be a finite number of 0 or more (row " << (int64_t)(h + 1)
                     << ", column " << m + 1 << " is not)";
                refuse(&selection, reason, text.value());
                return false;
            }
            zero = zero && v == 0;
        }
        if (zero) {
            Message text;
            text << "no row of Z may be all zeros (row " << (int64_t)(h + 1) << " is): it has no direction";
            refuse(&selection, "referenceZero", text.value());
            return false;
        }
    }
    reference->points = z;
    reference->count = (int32_t)count;
    return true;
}

// What MEMORY's fields may hold: no NaN, and no infinity on the side the core
// cannot start from.
bool belowInf(double v) { return v < __builtin_inf(); }
bool aboveMinusInf(double v) { return v > -__builtin_inf(); }
bool finite(double v) { return v - v == 0; }

// A field of MEMORY as a real double matrix of the given size, every value
// accepted.
bool readField(const mxArray *memory, const char *name, size_t rows, size_t columns, bool (*accept)(double),
               const double **values) {
    const mxArray *field = mxGetField(memory, 0, name);
    if (!isRealMatrix(field) || mxGetM(field) != rows || mxGetN(field) != columns) return false;
    const double *v = mxGetPr(field);
    for (size_t i = 0; i < rows * columns; ++i)
        if (!accept(v[i])) return false;
    *values = v;
    return true;
}

// MEMORY: a scalar struct with fields ideal and worst (1-by-M) and extremes
// (M-by-M, or empty before any generation), as calvorin_select returns it.
bool readMemory(const mxArray *array, int32_t columns, const double **ideal, const double **worst,
                const double **extremes) {
    const size_t m = (size_t)columns;
    if (!mxIsStruct(array) || mxGetNumberOfElements(array) != 1) {
        refuse(&selection, "memoryStruct",
               "MEMORY must be a struct with fields ideal, worst and extremes, the fourth output of calvorin_select");
        return false;
    }
    Message text;
    if (!readField(array, "ideal", 1, m, aboveMinusInf, ideal)) {
        text << "MEMORY.ideal must be a 1-by-" << columns << " real double row without NaN or -Inf";
        refuse(&selection, "memoryIdeal", text.value());
        return false;
    }
    if (!readField(array, "worst", 1, m, belowInf, worst)) {
        text << "MEMORY.worst must be a 1-by-" << columns << " real double row without NaN or Inf";
        refuse(&selection, "memoryWorst", text.value());
        return false;
    }
    const mxArray *given = mxGetField(array, 0, "extremes");
    *extremes = nullptr;
    if (isRealMatrix(given) && mxGetNumberOfElements(given) == 0) return true;
    if (!readField(array, "extremes", m, m, finite, extremes)) {
        text << "MEMORY.extremes must be empty or a " << columns << "-by-" << columns
             << " real double matrix of finite values";
        refuse(&selection, "memoryExtremes", text.value());
        return false;
    }
    return true;
}

// The options after P and N, each name once with its value.
struct Options {
    const mxArray *violation = nullptr;
    const mxArray *reference = nullptr;
    const mxArray *memory = nullptr;
};

bool readOptions(int inputCount, const mxArray *inputs[], Options *options) {
    const char *const text = "after P and N come the options 'Reference', Z, 'Memory', MEMORY and 'Violation', V, "
                             "each name once and followed by its value";
    if (inputCount % 2 != 0) {
        refuse(&selection, "inputs", text);
        return false;
    }
    for (int k = 2; k < inputCount; k += 2) {
        const mxArray **slot = isOptionName(inputs[k], "reference")   ? &options->reference
                               : isOptionName(inputs[k], "memory")    ? &options->memory
                               : isOptionName(inputs[k], "violation") ? &options->violation
                                                                      : nullptr;
        if (slot == nullptr || *slot != nullptr) {
            refuse(&selection, "option", text);
            return false;
        }
        *slot = inputs[k + 1];
    }
    if (options->reference == nullptr) {
        refuse(&selection, "option", "'Memory' goes with 'Reference', Z: NSGA-III's memory needs its directions");
        return false;
    }
    return true;
}

// The niching's 2 * survivors uniform numbers, from the host's own rand, so
// that seeding the host's generator reproduces a run: *drawn, which the
// caller destroys (null when nothing is drawn). A rand of the user's that
// shadows the host's must still give numbers in [0, 1]: the niching indexes
// by them.
bool drawUniform(int32_t survivors, mxArray **drawn, const double **draws) {
    *drawn = nullptr;
    *draws = nullptr;
    if (survivors == 0) return true;
    const size_t count = 2 * (size_t)survivors;
    mxArray *size[2] = {mxCreateDoubleScalar((double)count), mxCreateDoubleScalar(1.0)};
    const int failed = mexCallMATLAB(1, drawn, 2, size, "rand");
    mxDestroyArray(size[0]);
    mxDestroyArray(size[1]);
    if (failed != 0 || *drawn == nullptr || !isRealMatrix(*drawn) || mxGetNumberOfElements(*drawn) != count) {
        refuse(&selection, "rand", "rand(2 * N, 1) did not give 2 * N uniform numbers");
        return false;
    }
    const double *u = mxGetPr(*drawn);
    for (size_t i = 0; i < count; ++i) {
        if (!(u[i] >= 0 && u[i] <= 1)) {
            refuse(&selection, "rand", "rand(2 * N, 1) gave a number outside [0, 1]");
            return false;
        }
    }
    *draws = u;
    return true;
}

mxArray *doubleMatrix(const double *values, size_t rows, size_t columns) {
    mxArray *matrix = mxCreateDoubleMatrix((mwSize)rows, (mwSize)columns, mxREAL);
    double *out = mxGetPr(matrix);
    for (size_t i = 0; i < rows * columns; ++i) out[i] = values[i];
    return matrix;
}

mxArray *memoryStruct(const NicheMemory *memory, int32_t columns) {
    const size_t m = (size_t)columns;
    mxArray *result = mxCreateStructMatrix(1, 1, 3, const_cast<const char **>(memoryFields));
    mxSetField(result, 0, memoryFields[0], doubleMatrix(memory->ideal, 1, m));
    mxSetField(result, 0, memoryFields[1], doubleMatrix(memory->worst, 1, m));
    mxSetField(result, 0, memoryFields[2],
               memory->hasExtremes ? doubleMatrix(memory->extremes, m, m) : mxCreateDoubleMatrix(0, 0, mxREAL));
    return result;
}

}  // namespace

bool isOptionName(const mxArray *array, const char *name) {
    char given[16];
    if (!mxIsChar(array) || mxGetM(array) != 1 || mxGetString(array, given, sizeof given) != 0) return false;
    size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        char c = given[i];
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return given[i] == '\0';
}

bool namesReference(int inputCount, const mxArray *inputs[]) {
    for (int k = 2; k < inputCount; k += 2)
        if (isOptionName(inputs[k], "reference") || isOptionName(inputs[k], "memory")) return true;
    return false;
}

void selectReference(int outputCount, mxArray *outputs[], int inputCount, const mxArray *inputs[]) {
    if (outputCount > 4) {
        refuse(&selection, "outputs", "there are four outputs at most, CHOSEN, RANK, D and MEMORY");
        return;
    }
    Options options;
    if (!readOptions(inputCount, inputs, &options)) return;
    Population population;
    if (!readPopulation(inputs[0], &population)) {
        refuse(&selection, "population", populationText);
        return;
    }
    const int32_t rows = population.rows;
    const int32_t columns = population.columns;
    int32_t survivors = 0;
    if (!readSurvivorCount(inputs[1], rows, &survivors)) return;
    const double *violation = nullptr;
    int32_t constraints = 0;
    if (options.violation != nullptr && !readConstraints(options.violation, rows, &violation, &constraints)) return;
    ReferenceSet reference;
    if (!readReference(options.reference, columns, &reference)) return;
    const double *ideal = nullptr, *worst = nullptr, *extremes = nullptr;
    if (options.memory != nullptr && !readMemory(options.memory, columns, &ideal, &worst, &extremes)) return;
    mxArray *drawn = nullptr;
    const double *draws = nullptr;
    if (!drawUniform(survivors, &drawn, &draws)) return;

    Choice choice;
    const bool opened = openChoice(outputCount, rows, survivors, &choice);
    // The memory the core updates: the given one, or a fresh one.
    const size_t m = (size_t)columns;
    double *state = static_cast<double *>(calvorinAllocateMemory((2 * m + m * m) * sizeof(double)));
    SelectOutcome outcome = SELECT_OUT_OF_MEMORY;
    NicheMemory memory = {state, state + m, state + 2 * m, extremes != nullptr};
    if (opened && state != nullptr) {
        for (size_t i = 0; i < m; ++i) {
            memory.ideal[i] = ideal != nullptr ? ideal[i] : __builtin_inf();
            memory.worst[i] = worst != nullptr ? worst[i] : -__builtin_inf();
        }
        for (size_t i = 0; extremes != nullptr && i < m * m; ++i) memory.extremes[i] = extremes[i];
        outcome = calvorinSelectReference(population.values, rows, columns, violation, constraints, survivors,
                                          &reference, &memory, draws, choice.chosen, choice.rank, choice.distance);
    }
    if (outcome == SELECT_DONE) {
        deliverChoice(&choice, outputCount, outputs, rows, survivors);
        if (outputCount >= 4) outputs[3] = memoryStruct(&memory, columns);
    }
    mxDestroyArray(drawn);
    calvorinReleaseMemory(state);
    closeChoice(&choice);
    if (outcome != SELECT_DONE) refuseSelection(outcome);
}
