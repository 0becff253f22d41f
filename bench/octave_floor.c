/* The floor under a call of Calvorin or of calvorin_ranks in Octave: a
 * MEX-file that does no work of its own. floor_call(P) returns an empty cell
 * column and two scalars, what any MEX-file with three outputs costs;
 * floor_call(P, sizes) also builds the cell column that Calvorin would return
 * for fronts of those sizes, each a column of doubles, which is the gateway's
 * own work above the sort. floor_call(F), F a cell column of double columns,
 * reads every cell and returns one column of all their values in order: what
 * calvorin_ranks(F) cannot do without, reading the cells and writing one
 * value per row. */
#include "mex.h"

static mxArray *readCells(const mxArray *cells) {
    mwSize count = (mwSize)mxGetNumberOfElements(cells), rows = 0, k, j, at = 0;
    mxArray *column;
    double *out;
    for (k = 0; k < count; ++k) rows += (mwSize)mxGetNumberOfElements(mxGetCell(cells, (mwIndex)k));
    column = mxCreateDoubleMatrix(rows, 1, mxREAL);
    out = mxGetPr(column);
    for (k = 0; k < count; ++k) {
        const mxArray *front = mxGetCell(cells, (mwIndex)k);
        mwSize size = (mwSize)mxGetNumberOfElements(front);
        const double *members = mxGetPr(front);
        for (j = 0; j < size; ++j) out[at++] = members[j];
    }
    return column;
}

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    mwSize count = 0;
    const double *sizes = NULL;
    mxArray *fronts;
    mwSize k;
    (void)nlhs;
    if (nrhs < 1) mexErrMsgTxt("floor_call(P), floor_call(P, sizes) or floor_call(F)");
    if (mxIsCell(prhs[0])) {
        plhs[0] = readCells(prhs[0]);
        return;
    }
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
