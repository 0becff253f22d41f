// The MATLAB function Calvorin: [fronts, count, nfronts] = Calvorin(P).
// Checks MATLAB's arguments, sorts the rows of P into Pareto fronts with the
// core and hands the front table back as MATLAB arrays. The core takes its
// memory from the host (hostmemory.cpp, opened and closed around the sort),
// and no mx function that allocates returns null: when memory runs out, the
// host ends the call and frees the call's arrays and memory itself. A call
// that returns has released all of its own.
#include "calvorin.h"
#include "countvalue.h"
#include "hostmemory.h"
#include "matrix.h"
#include "mexapi.h"

namespace {

const char *const inputMessage = "Only one input is required.";
const char *const outputMessage = "Three outputs are required.";
const char *const matrixMessage = "There is error in input matrix!";
// Reached only with an allocator that can fail, such as the C library's.
const char *const sortMemoryMessage = "Out of memory: the population could not be sorted.";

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
    // only its nonzeros, a complex one would be sorted by its real parts, and
    // mxGetN folds every dimension after the first into the column count.
    if (!isDouble || mxIsSparse(population) || mxIsComplex(population) || mxGetNumberOfDimensions(population) != 2 ||
        N < 1 || M < 1 || rows > (size_t)INT32_MAX || columns > (size_t)INT32_MAX) {
        mexErrMsgTxt(matrixMessage);
        return;
    }
    f = mxGetPr(population);

    FrontTable table;
    int32_t *order;
    openHostMemory();
    SortOutcome outcome = sortFronts(f, N, M, &table, &order);
    if (outcome != SORT_DONE) {
        closeHostMemory();
        mexErrMsgTxt(outcome == SORT_BAD_INPUT ? matrixMessage : sortMemoryMessage);
        return;
    }

    // All three outputs stand in their slots before the first column is built.
    mxArray *fronts = mxCreateCellMatrix((mwSize)(int64_t)table.frontCount, 1);
    outputs[0] = fronts;
    outputs[1] = mxCreateDoubleScalar(countValue(table.comparisonCount));
    outputs[2] = mxCreateDoubleScalar((double)table.frontCount);

    // Each column goes into its cell as it is: the cell owns it from there.
    for (int32_t k = 0; k < table.frontCount; ++k) {
        const int32_t *members = table.fronts[k];
        int32_t size = table.frontSize[k];
        mxArray *column = mxCreateDoubleMatrix((mwSize)(int64_t)size, 1, mxREAL);
        double *values = mxGetPr(column);
        for (int32_t j = 0; j < size; ++j) values[j] = (double)members[j];
        mxSetCell(fronts, (mwIndex)(int64_t)k, column);
    }
    releaseSortResult(&table, order);
    closeHostMemory();
}

#ifndef CALVORIN_MEX_DEFINES_API_VERSION
extern "C" CALVORIN_EXPORT void mexfilerequiredapiversion(uint32_t *release, uint32_t *apiVersion) {
    *release = CALVORIN_MATLAB_RELEASE;
    *apiVersion = CALVORIN_MEX_API_VERSION;
}
#endif
