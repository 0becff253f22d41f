#include "arguments.h"

#include "hostmemory.h"
#include "memory.h"

namespace {

// Every dimension after the first is 1. Octave's mxGetN takes a third of a
// microsecond, as much as reading the cell itself, and the count of elements
// next to nothing; so mxGetN is asked only of an empty array.
bool isDoubleColumn(const mxArray *array) {
    if (array == nullptr || !mxIsDouble(array) || mxIsComplex(array)) return false;
    const size_t rows = mxGetM(array);
    return mxGetNumberOfElements(array) == rows && (rows > 0 || mxGetN(array) == 1);
}

// A column's values, or null for a sparse one that does not store them all:
// it holds a 0, which is no row number.
const double *columnValues(const mxArray *column, size_t size) {
    if (mxIsSparse(column) && (size_t)mxGetJc(column)[1] != size) return nullptr;
    return mxGetPr(column);
}

// Front k's values as row numbers 1 ... rows into members.
bool readMembers(const double *values, int32_t size, int32_t rows, int32_t *members) {
    if (size > 0 && values == nullptr) return false;
    for (int32_t j = 0; j < size; ++j) {
        const double value = values[j];
        if (!(value >= 1 && value <= rows) || value != (double)(int32_t)value) return false;
        members[j] = (int32_t)value;
    }
    return true;
}

// The call cannot go on: what readFronts took is given back first.
void refuseFronts(const Gateway *gateway, const char *reason, const char *text, GivenFronts *fronts,
                  const double **values) {
    calvorinReleaseMemory(values);
    closeFronts(fronts);
    refuse(gateway, reason, text);
}

}  // namespace

Message &Message::operator<<(const char *part) {
    while (*part != '\0' && length < sizeof text - 1) text[length++] = *part++;
    text[length] = '\0';
    return *this;
}

Message &Message::operator<<(int64_t number) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = (char)('0' + number % 10);
        number /= 10;
    } while (number > 0);
    char inOrder[24];
    for (int i = 0; i < count; ++i) inOrder[i] = digits[count - 1 - i];
    inOrder[count] = '\0';
    return *this << inOrder;
}

void refuse(const Gateway *gateway, const char *reason, const char *text) {
    Message identifier;
    identifier << "calvorin:" << gateway->component << ":" << reason;
    Message message;
#ifndef CALVORIN_OCTAVE
    message << gateway->function << ": ";
#endif
    message << text;
    mexErrMsgIdAndTxt(identifier.value(), message.value());
}

void refuseMemory(const Gateway *gateway) { refuse(gateway, "memory", gateway->memoryText); }

const char *const populationText = "P must be a real, full double matrix with at least one column";

bool readPopulation(const mxArray *array, Population *population) {
    const size_t rows = mxGetM(array);
    const size_t columns = mxGetN(array);
    if (!mxIsDouble(array) || mxIsSparse(array) || mxIsComplex(array) || mxGetNumberOfDimensions(array) != 2 ||
        columns < 1 || rows > (size_t)INT32_MAX || columns > (size_t)INT32_MAX) {
        return false;
    }
    population->values = mxGetPr(array);
    population->rows = (int32_t)rows;
    population->columns = (int32_t)columns;
    return true;
}

namespace {

// The cells of FRONTS, each once: its class and size, and where its values
// are (values, one a front). fronts->list.start and its count are set; host
// memory is open. A refusal has released everything.
bool readCells(const Gateway *gateway, const mxArray *array, GivenFronts *fronts, const double ***valuesOut) {
    if (!mxIsCell(array) || mxGetN(array) != 1) {
        refuse(gateway, "fronts", "FRONTS must be a column cell array, the first output of Calvorin");
        return false;
    }
    const size_t count = mxGetM(array);
    if (count > (size_t)INT32_MAX - 1) {
        refuse(gateway, "rows", "FRONTS holds more fronts than the sort makes");
        return false;
    }
    *fronts = GivenFronts();
    openHostMemory();
    int32_t *start = static_cast<int32_t *>(calvorinAllocateMemory((count + 1) * sizeof(int32_t)));
    const double **values = static_cast<const double **>(calvorinAllocateMemory((count + 1) * sizeof(double *)));
    fronts->list.start = start;
    if (start == nullptr || values == nullptr) {
        refuseFronts(gateway, "memory", gateway->memoryText, fronts, values);
        return false;
    }
    start[0] = 0;
    for (size_t k = 0; k < count; ++k) {
        const mxArray *column = mxGetCell(array, k);
        if (!isDoubleColumn(column)) {
            refuseFronts(gateway, "front", "every cell of FRONTS must be a real double column of row numbers", fronts,
                         values);
            return false;
        }
        const size_t size = mxGetM(column);
        if (size > (size_t)(INT32_MAX - start[k])) {
            refuseFronts(gateway, "rows", "FRONTS holds more row numbers than the sort takes", fronts, values);
            return false;
        }
        start[k + 1] = start[k] + (int32_t)size;
        values[k] = columnValues(column, size);
    }
    fronts->list.frontCount = (int32_t)count;
    *valuesOut = values;
    return true;
}

void refuseNotRows(const Gateway *gateway, int32_t rows, int32_t k, GivenFronts *fronts, const double **values) {
    Message text;
    text << "FRONTS must hold the row numbers 1 to " << rows << ", each exactly once (front " << (int64_t)(k + 1)
         << " holds one that is not)";
    refuseFronts(gateway, "rows", text.value(), fronts, values);
}

// Every member is a row number and there are as many as rows: one that
// stands twice is the only way to miss a row.
void refuseRepeated(const Gateway *gateway, int32_t rows, int32_t row, GivenFronts *fronts) {
    Message text;
    text << "FRONTS must hold the row numbers 1 to " << rows << ", each exactly once (" << row << " stands twice)";
    refuseFronts(gateway, "rows", text.value(), fronts, nullptr);
}

}  // namespace

bool readFronts(const Gateway *gateway, const mxArray *array, GivenFronts *fronts) {
    const double **values = nullptr;
    if (!readCells(gateway, array, fronts, &values)) return false;
    const int32_t count = fronts->list.frontCount;
    const int32_t *start = fronts->list.start;
    const int32_t n = start[count];
    int32_t *members = static_cast<int32_t *>(calvorinAllocateMemory((size_t)n * sizeof(int32_t)));
    fronts->list.members = members;
    fronts->rank = static_cast<int32_t *>(calvorinAllocateMemory((size_t)n * sizeof(int32_t)));
    if (members == nullptr || fronts->rank == nullptr) {
        refuseFronts(gateway, "memory", gateway->memoryText, fronts, values);
        return false;
    }
    for (int32_t k = 0; k < count; ++k) {
        if (!readMembers(values[k], start[k + 1] - start[k], n, members + start[k])) {
            refuseNotRows(gateway, n, k, fronts, values);
            return false;
        }
    }
    calvorinReleaseMemory(values);
    fronts->rows = n;
    int32_t row = 0;
    if (calvorinRankFronts(&fronts->list, n, fronts->rank, &row) != FRONTS_COVER_ROWS) {
        refuseRepeated(gateway, n, row, fronts);
        return false;
    }
    return true;
}

mxArray *rankColumn(const Gateway *gateway, const mxArray *array) {
    GivenFronts fronts;
    const double **values = nullptr;
    if (!readCells(gateway, array, &fronts, &values)) return nullptr;
    const int32_t count = fronts.list.frontCount;
    const int32_t *start = fronts.list.start;
    const int32_t n = start[count];
    // One pass over the members, each front number written where it
    // belongs; a row met twice is refused only once no front holds a value
    // that is no row number, as readFronts decides.
    mxArray *column = mxCreateDoubleMatrix((mwSize)(int64_t)n, 1, mxREAL);
    double *rank = mxGetPr(column);
    int32_t repeated = 0;
    for (int32_t k = 0; k < count; ++k) {
        const double *v = values[k];
        const int32_t size = start[k + 1] - start[k];
        // A sparse column that does not store every value holds a 0.
        bool ok = size == 0 || v != nullptr;
        for (int32_t j = 0; ok && j < size; ++j) {
            const double value = v[j];
            ok = value >= 1 && value <= n && value == (double)(int32_t)value;
            if (!ok) break;
            double *slot = rank + ((int32_t)value - 1);
            if (*slot != 0 && repeated == 0) repeated = (int32_t)value;
            *slot = (double)(k + 1);
        }
        if (!ok) {
            mxDestroyArray(column);
            refuseNotRows(gateway, n, k, &fronts, values);
            return nullptr;
        }
    }
    calvorinReleaseMemory(values);
    if (repeated != 0) {
        mxDestroyArray(column);
        refuseRepeated(gateway, n, repeated, &fronts);
        return nullptr;
    }
    closeFronts(&fronts);
    return column;
}

void closeFronts(GivenFronts *fronts) {
    calvorinReleaseMemory(fronts->rank);
    calvorinReleaseMemory(const_cast<int32_t *>(fronts->list.members));
    calvorinReleaseMemory(const_cast<int32_t *>(fronts->list.start));
    *fronts = GivenFronts();
    closeHostMemory();
}

mxArray *doubleColumn(const int32_t *values, int32_t count) {
    mxArray *column = mxCreateDoubleMatrix((mwSize)(int64_t)count, 1, mxREAL);
    double *out = mxGetPr(column);
    for (int32_t i = 0; i < count; ++i) out[i] = (double)values[i];
    return column;
}

#ifndef CALVORIN_MEX_DEFINES_API_VERSION
extern "C" CALVORIN_EXPORT void mexfilerequiredapiversion(uint32_t *release, uint32_t *apiVersion) {
    *release = CALVORIN_MATLAB_RELEASE;
    *apiVersion = CALVORIN_MEX_API_VERSION;
}
#endif
