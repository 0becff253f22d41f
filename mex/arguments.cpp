#include "arguments.h"

#include "hostmemory.h"
#include "memory.h"

namespace {

// The call cannot go on: host memory and what it holds are given back first.
void refuseOpen(const Gateway *gateway, const char *reason, const char *text) {
    closeHostMemory();
    refuse(gateway, reason, text);
}

bool isDoubleColumn(const mxArray *array) {
    return mxIsDouble(array) && !mxIsComplex(array) && mxGetNumberOfDimensions(array) == 2 && mxGetN(array) == 1;
}

// A front's values as row numbers 1 ... rows into members. A sparse column
// stores only its nonzeros, in row order: one holding them all is its
// values, one that does not holds a 0, which is no row number.
bool readMembers(const mxArray *column, int32_t rows, int32_t *members) {
    const size_t size = mxGetM(column);
    if (size == 0) return true;
    if (mxIsSparse(column) && (size_t)mxGetJc(column)[1] != size) return false;
    const double *values = mxGetPr(column);
    for (size_t j = 0; j < size; ++j) {
        const double value = values[j];
        if (!(value >= 1 && value <= rows) || value != (double)(int32_t)value) return false;
        members[j] = (int32_t)value;
    }
    return true;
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
    uint64_t left = number < 0 ? 0 - (uint64_t)number : (uint64_t)number;
    do {
        digits[count++] = (char)('0' + left % 10);
        left /= 10;
    } while (left > 0);
    if (number < 0) digits[count++] = '-';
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

bool readFronts(const Gateway *gateway, const mxArray *array, GivenFronts *fronts) {
    if (!mxIsCell(array) || mxGetNumberOfDimensions(array) != 2 || mxGetN(array) != 1) {
        refuse(gateway, "fronts", "FRONTS must be a column cell array, the first output of Calvorin");
        return false;
    }
    const size_t count = mxGetM(array);
    size_t rows = 0;
    for (size_t k = 0; k < count; ++k) {
        const mxArray *column = mxGetCell(array, k);
        if (column == nullptr || !isDoubleColumn(column)) {
            refuse(gateway, "front", "every cell of FRONTS must be a real double column of row numbers");
            return false;
        }
        rows += mxGetM(column);
    }
    if (rows > (size_t)INT32_MAX || count > (size_t)INT32_MAX - 1) {
        refuse(gateway, "rows", "FRONTS holds more row numbers or fronts than the sort takes");
        return false;
    }
    const int32_t n = (int32_t)rows;

    openHostMemory();
    int32_t *members = static_cast<int32_t *>(calvorinAllocateMemory(rows * sizeof(int32_t)));
    int32_t *start = static_cast<int32_t *>(calvorinAllocateMemory((count + 1) * sizeof(int32_t)));
    int32_t *rank = static_cast<int32_t *>(calvorinAllocateMemory(rows * sizeof(int32_t)));
    if (members == nullptr || start == nullptr || rank == nullptr) {
        refuseOpen(gateway, "memory", "out of memory: the fronts could not be read");
        return false;
    }
    start[0] = 0;
    for (size_t k = 0; k < count; ++k) {
        const mxArray *column = mxGetCell(array, k);
        if (!readMembers(column, n, members + start[k])) {
            Message text;
            text << "FRONTS must hold the row numbers 1 to " << n << ", each exactly once (front "
                 << (int64_t)(k + 1) << " holds one that is not)";
            refuseOpen(gateway, "rows", text.value());
            return false;
        }
        start[k + 1] = start[k] + (int32_t)mxGetM(column);
    }
    fronts->list.members = members;
    fronts->list.start = start;
    fronts->list.frontCount = (int32_t)count;
    fronts->rows = n;
    fronts->rank = rank;
    int32_t row = 0;
    if (calvorinRankFronts(&fronts->list, n, rank, &row) != FRONTS_COVER_ROWS) {
        // Every member is a row number and there are n of them: one that
        // stands twice is the only way to miss a row.
        Message text;
        text << "FRONTS must hold the row numbers 1 to " << n << ", each exactly once (" << row << " stands twice)";
        refuseOpen(gateway, "rows", text.value());
        return false;
    }
    return true;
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
