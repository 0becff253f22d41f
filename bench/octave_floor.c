/* The floor under a call of Calvorin in Octave: a MEX-file that does no
 * sorting. floor_call(P) returns an empty cell column and two scalars, what
 * any MEX-file with three outputs costs; floor_call(P, sizes) also builds the
 * cell column that Calvorin would return for fronts of those sizes, each a
 * column of doubles, which is the gateway's own work above the sort. */
#include "mex.h"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    mwSize count = 0;
    const double *sizes = NULL;
    mxArray *fronts;
    mwSize k;
    (void)nlhs;
    if (nrhs < 1) mexErrMsgTxt("floor_call(P) or floor_call(P, sizes)");
    if (nrhs > 1) {
        count = (mwSize)mxGetNumberOfElements(prhs[1]);
        sizes = mxGetPr(prhs[1]);
    }
    fronts = mxCreateCellMatrix(count, 1);
    plhs[0] = fronts;
    plhs[1] = mxCreateDoubleScalar(0);
    plhs[2] = mxCreateDoubleScalar((double)count);
    for (k = 0; k < count; ++k) {
        mwSize size = (mwSize)sizes[k], j;
        mxArray *column = mxCreateDoubleMatrix(size, 1, mxREAL);
        double *values = mxGetPr(column);
        for (j = 0; j < size; ++j) values[j] = (double)(j + 1);
        mxSetCell(fronts, (mwIndex)k, column);
    }
}
