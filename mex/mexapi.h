// The MEX interface as the gateways use it, and nothing more. Three hosts:
//   - MATLAB's own mex command (it defines MATLAB_MEX_FILE): MATLAB's mex.h.
//   - Octave (CALVORIN_OCTAVE, or Octave's headers on the include path, as
//     under Octave's mex command): Octave's mex.h.
//   - Otherwise our own declarations of MEX API 7.3 (the _730 functions, with
//     64-bit sizes and indices), which the MATLAB deliverables link against
//     libmx and libmex. They need only the compiler's own headers.
#ifndef CALVORIN_MEXAPI_H
#define CALVORIN_MEXAPI_H

#if !defined(CALVORIN_OCTAVE) && !defined(MATLAB_MEX_FILE) && defined(__has_include)
#if __has_include(<octave/mex.h>)
#define CALVORIN_OCTAVE 1
#endif
#endif

#if defined(MATLAB_MEX_FILE) && !defined(CALVORIN_OCTAVE)
#include "mex.h"
// MATLAB's mex command links its own definition of mexfilerequiredapiversion,
// naming the release it builds with.
#define CALVORIN_MEX_DEFINES_API_VERSION 1

#elif defined(CALVORIN_OCTAVE)
#include <octave/mex.h>

#else
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mxArray_tag mxArray;
typedef size_t mwSize;
typedef size_t mwIndex;
typedef enum mxComplexity { mxREAL = 0, mxCOMPLEX } mxComplexity;

// libmex. Each ends the MEX call and does not return. The identifier is
// MATLAB's component:mnemonic; format is printf's, and ours never holds a
// conversion: the message comes finished, so the call has no variadic part
// (whose convention differs between platforms, Apple's arm64 among them).
void mexErrMsgTxt(const char *message);
void mexErrMsgIdAndTxt(const char *identifier, const char *format, ...);
// Calls the MATLAB function name (calvorin_select asks only "rand") with
// inputs; its outputs are the MEX call's own arrays. An error in it ends the
// MEX call, as mexErrMsgTxt does; otherwise it returns 0.
int mexCallMATLAB(int outputCount, mxArray *outputs[], int inputCount, mxArray *inputs[], const char *name);

// libmx. None of its allocating functions returns null: when memory runs
// out the host ends the MEX call, and frees the call's arrays and memory.
size_t mxGetM(const mxArray *array);
size_t mxGetN(const mxArray *array);
size_t mxGetNumberOfElements(const mxArray *array);
mwSize mxGetNumberOfDimensions_730(const mxArray *array);
bool mxIsDouble(const mxArray *array);
bool mxIsSparse(const mxArray *array);
bool mxIsComplex(const mxArray *array);
bool mxIsNumeric(const mxArray *array);
bool mxIsCell(const mxArray *array);
bool mxIsChar(const mxArray *array);
bool mxIsStruct(const mxArray *array);
double *mxGetPr(const mxArray *array);
// The column starts of a sparse matrix: column j's nonzeros are
// jc[j] ... jc[j + 1] - 1 of its stored values, in ascending row order.
mwIndex *mxGetJc_730(const mxArray *array);
// The first element as a double, for any numeric class; of a sparse matrix
// the first nonzero, or 0 when it holds none.
double mxGetScalar(const mxArray *array);
// Element index (column-major) of a cell array; null for an element never set.
mxArray *mxGetCell_730(const mxArray *cell, mwIndex index);
// A char array's characters into buffer, at most length - 1 and a
// terminating zero; 0 when they all fitted, 1 otherwise (or not char).
int mxGetString_730(const mxArray *array, char *buffer, mwSize length);
mxArray *mxCreateCellMatrix_730(mwSize rows, mwSize columns);
mxArray *mxCreateDoubleScalar(double value);
mxArray *mxCreateDoubleMatrix_730(mwSize rows, mwSize columns, mxComplexity complexity);
void mxSetCell_730(mxArray *cell, mwIndex index, mxArray *value);
// Field name of element index of a struct array; null when the field is
// not there or was never set.
mxArray *mxGetField_730(const mxArray *array, mwIndex index, const char *name);
mxArray *mxCreateStructMatrix_730(mwSize rows, mwSize columns, int fieldCount, const char **names);
// The struct then owns value, as a cell owns its elements.
void mxSetField_730(mxArray *array, mwIndex index, const char *name, mxArray *value);
void mxDestroyArray(mxArray *array);
void *mxMalloc(size_t size);
void *mxCalloc(size_t count, size_t size);
void *mxRealloc(void *block, size_t size);
void mxFree(void *block);

#ifdef __cplusplus
}
#endif

#define mxGetNumberOfDimensions mxGetNumberOfDimensions_730
#define mxCreateCellMatrix mxCreateCellMatrix_730
#define mxCreateDoubleMatrix mxCreateDoubleMatrix_730
#define mxSetCell mxSetCell_730
#define mxGetCell mxGetCell_730
#define mxGetJc mxGetJc_730
#define mxGetString mxGetString_730
#define mxGetField mxGetField_730
#define mxCreateStructMatrix mxCreateStructMatrix_730
#define mxSetField mxSetField_730
#endif

// The MATLAB release a MEX-file reports: each deliverable's is set by the
// build. Other builds report R2020a, whose 64-bit counter they share.
#ifndef CALVORIN_MATLAB_RELEASE
#define CALVORIN_MATLAB_RELEASE 0x2020A
#endif
#define CALVORIN_MEX_API_VERSION 0x07300000

// The two entry points are the only symbols a MEX file exports.
#if defined(_WIN32)
#define CALVORIN_EXPORT __declspec(dllexport)
#else
#define CALVORIN_EXPORT __attribute__((visibility("default")))
#endif

#endif
