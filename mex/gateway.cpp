// The MATLAB function Calvorin: [fronts, count, nfronts] = Calvorin(P).
// Checks MATLAB's arguments, sorts the rows of P into Pareto fronts with the
// core and hands the front table back as MATLAB arrays. Whichever way a call
// ends, it holds no allocation of its own any more: mexErrMsgTxt does not
// return, so everything is released before it is called.
#include "calvorin.h"
#include "countvalue.h"
#include "mexapi.h"

// The MATLAB release a build reports: R2019b for Windows, R2020a for macOS,
// set by the build. Other builds report R2020a, whose 64-bit counter they share.
#ifndef CALVORIN_MATLAB_RELEASE
#define CALVORIN_MATLAB_RELEASE 0x2020A
#endif
#define CALVORIN_MEX_API_VERSION 0x07300000

namespace {

const char *const inputMessage = "Only one input is required.";
const char *const outputMessage = "Three outputs are required.";
const char *const matrixMessage = "There is error in input matrix!";
const char *const sortMemoryMessage = "Out of memory: the population could not be sorted.";
const char *const outputMemoryMessage = "Out of memory: the result could not be returned.";

// What a call still holds once fronts 0 .. first - 1 have been converted:
// the remaining member lists, then order, frontSize and fronts.
void releaseFrom(FrontTable *table, int32_t first, int32_t *order) {
    for (int32_t k = first; k < table->frontCount; ++k) releaseMemory(table->fronts[k]);
    releaseMemory(order);
    releaseMemory(table->frontSize);
    releaseMemory(table->fronts);
}

// An array could not be created. Outputs already in their slots are the
// host's to clean up; the caller has destroyed any array not in a slot.
void failOutputs(FrontTable *table, int32_t first, int32_t *order) {
    releaseFrom(table, first, order);
    mexErrMsgTxt(outputMemoryMessage);
}

}  // namespace

extern "C" CALVORIN_EXPORT void mexFunction(int outputCount, mxArray *outputs[], int inputCount,
                                            const mxArray *inputs[]) {
    if (inputCount != 1) {
        mexErrMsgTxt(inputMessage);
        return;
    }
    if (outputCount != 3) {
        mexErrMsgTxt(outputMessage);
        return;
    }

    // N and M take the low 32 bits of the counts; the counts themselves are
    // tested, so a matrix too tall or too wide for the core is rejected.
    const mxArray *population = inputs[0];
    size_t rows = mxGetM(population);
    N = (int32_t)(uint32_t)rows;
    size_t columns = mxGetN(population);
    M = (int32_t)(uint32_t)columns;
    bool isDouble = mxIsDouble(population);
    // The core reads N x M real values in full storage: a sparse matrix holds
    // only its nonzeros, a complex one would be sorted by its real parts.
    if (!isDouble || mxIsSparse(population) || mxIsComplex(population) || N < 1 || M < 1 ||
        rows > (size_t)INT32_MAX || columns > (size_t)INT32_MAX) {
        mexErrMsgTxt(matrixMessage);
        return;
    }
    f = mxGetPr(population);

    FrontTable table;
    int32_t *order;
    if (!sortFronts(f, N, M, &table, &order)) {
        mexErrMsgTxt(sortMemoryMessage);
        return;
    }

    // All three outputs stand in their slots before the first column is built.
    mxArray *fronts = mxCreateCellMatrix((mwSize)(int64_t)table.frontCount, 1);
    if (fronts == nullptr) {
        failOutputs(&table, 0, order);
        return;
    }
    outputs[0] = fronts;
    mxArray *count = mxCreateDoubleScalar(countValue(table.comparisonCount));
    if (count == nullptr) {
        failOutputs(&table, 0, order);
        return;
    }
    outputs[1] = count;
    mxArray *frontCount = mxCreateDoubleScalar((double)table.frontCount);
    if (frontCount == nullptr) {
        failOutputs(&table, 0, order);
        return;
    }
    outputs[2] = frontCount;

    for (int32_t k = 0; k < table.frontCount; ++k) {
        const int32_t *members = table.fronts[k];
        int32_t size = table.frontSize[k];
        mxArray *column = mxCreateDoubleMatrix((mwSize)(int64_t)size, 1, mxREAL);
        if (column == nullptr) {
            failOutputs(&table, k, order);
            return;
        }
        double *values = mxGetPr(column);
        for (int32_t j = 0; j < size; ++j) values[j] = (double)members[j];
        mxArray *copy = mxDuplicateArray(column);
        if (copy == nullptr) {
            mxDestroyArray(column);
            failOutputs(&table, k, order);
            return;
        }
        mxSetCell(fronts, (mwIndex)(int64_t)k, copy);
        mxDestroyArray(column);
        releaseMemory(table.fronts[k]);
    }
    releaseMemory(order);
    releaseMemory(table.frontSize);
    releaseMemory(table.fronts);
}

#ifndef CALVORIN_MEX_DEFINES_API_VERSION
extern "C" CALVORIN_EXPORT void mexfilerequiredapiversion(uint32_t *release, uint32_t *apiVersion) {
    *release = CALVORIN_MATLAB_RELEASE;
    *apiVersion = CALVORIN_MEX_API_VERSION;
}
#endif
