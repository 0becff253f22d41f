// libmx of the stand-in host: arrays, their bookkeeping, and failures on
// demand. Misuse that MATLAB would punish later (destroying an array a cell
// owns, filling a cell twice, an index out of range, an unknown handle) stops
// the process at once with a message, so a test sees it where it happens.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host.h"

namespace {

const uint32_t liveMagic = 0x4d584152;  // "MXAR"

}  // namespace

struct mxArray_tag {
    uint32_t magic;
    HostClass type;
    size_t rows;
    size_t columns;
    bool sparse;
    bool complex;
    bool owned;        // held by a cell, which destroys it
    size_t stored;     // elements in data (and imag); cells in cells
    void *data;        // real parts, or the elements of a non-double class
    double *imag;      // imaginary parts of a complex double
    mxArray **cells;
};

namespace {

int64_t live = 0;
int64_t created = 0;
int64_t creationsLeft = -1;

[[noreturn]] void misuse(const char *what) {
    fprintf(stderr, "host: misuse of libmx: %s\n", what);
    fflush(stderr);
    abort();
}

mxArray *checked(const mxArray *array, const char *operation) {
    if (array == nullptr || array->magic != liveMagic) misuse(operation);
    return const_cast<mxArray *>(array);
}

size_t elementSize(HostClass type) {
    switch (type) {
    case HOST_DOUBLE: return sizeof(double);
    case HOST_SINGLE: return sizeof(float);
    case HOST_INT32: return sizeof(int32_t);
    case HOST_LOGICAL: return 1;
    case HOST_CHAR: return 2;
    case HOST_CELL: return sizeof(mxArray *);
    }
    return 1;
}

// Matrices beyond this many elements get no storage: the driver makes them
// only to show that their counts are rejected.
const size_t storableElements = (size_t)1 << 28;

bool storable(size_t rows, size_t columns) {
    return columns == 0 || rows <= storableElements / columns;
}

// A creation the MEX file asked for: may be made to fail.
bool mayCreate() {
    ++created;
    if (creationsLeft == 0) return false;
    if (creationsLeft > 0) --creationsLeft;
    return true;
}

mxArray *newArray(HostClass type, size_t rows, size_t columns, size_t stored, bool complex) {
    mxArray *array = static_cast<mxArray *>(calloc(1, sizeof(mxArray)));
    if (array == nullptr) misuse("host out of memory");
    array->magic = liveMagic;
    array->type = type;
    array->rows = rows;
    array->columns = columns;
    array->complex = complex;
    array->stored = stored;
    if (stored > 0) {
        if (type == HOST_CELL) {
            array->cells = static_cast<mxArray **>(calloc(stored, sizeof(mxArray *)));
            if (array->cells == nullptr) misuse("host out of memory");
        } else {
            array->data = calloc(stored, elementSize(type));
            if (array->data == nullptr) misuse("host out of memory");
            if (complex) {
                array->imag = static_cast<double *>(calloc(stored, sizeof(double)));
                if (array->imag == nullptr) misuse("host out of memory");
            }
        }
    }
    ++live;
    return array;
}

void destroy(mxArray *array) {
    if (array->cells != nullptr) {
        for (size_t i = 0; i < array->stored; ++i) {
            if (array->cells[i] != nullptr) destroy(array->cells[i]);
        }
    }
    free(array->cells);
    free(array->data);
    free(array->imag);
    array->magic = 0;
    free(array);
    --live;
}

mxArray *duplicate(const mxArray *source) {
    mxArray *copy = newArray(source->type, source->rows, source->columns, source->stored, source->complex);
    copy->sparse = source->sparse;
    if (source->type == HOST_CELL) {
        for (size_t i = 0; i < source->stored; ++i) {
            if (source->cells[i] == nullptr) continue;
            copy->cells[i] = duplicate(source->cells[i]);
            copy->cells[i]->owned = true;
        }
    } else if (source->stored > 0) {
        memcpy(copy->data, source->data, source->stored * elementSize(source->type));
        if (source->imag != nullptr) memcpy(copy->imag, source->imag, source->stored * sizeof(double));
    }
    return copy;
}

}  // namespace

extern "C" {

size_t mxGetM(const mxArray *array) { return checked(array, "mxGetM of an invalid array")->rows; }

size_t mxGetN(const mxArray *array) { return checked(array, "mxGetN of an invalid array")->columns; }

bool mxIsDouble(const mxArray *array) { return checked(array, "mxIsDouble of an invalid array")->type == HOST_DOUBLE; }

bool mxIsSparse(const mxArray *array) { return checked(array, "mxIsSparse of an invalid array")->sparse; }

bool mxIsComplex(const mxArray *array) { return checked(array, "mxIsComplex of an invalid array")->complex; }

double *mxGetPr(const mxArray *array) {
    mxArray *a = checked(array, "mxGetPr of an invalid array");
    if (a->type != HOST_DOUBLE) return nullptr;
    if (a->data == nullptr && a->rows != 0 && a->columns != 0) misuse("mxGetPr of a matrix too large to hold");
    return static_cast<double *>(a->data);
}

mxArray *mxCreateCellMatrix_730(mwSize rows, mwSize columns) {
    if (!storable(rows, columns)) misuse("mxCreateCellMatrix_730 of an absurd size");
    if (!mayCreate()) return nullptr;
    return newArray(HOST_CELL, rows, columns, rows * columns, false);
}

mxArray *mxCreateDoubleScalar(double value) {
    if (!mayCreate()) return nullptr;
    mxArray *array = newArray(HOST_DOUBLE, 1, 1, 1, false);
    *static_cast<double *>(array->data) = value;
    return array;
}

mxArray *mxCreateDoubleMatrix_730(mwSize rows, mwSize columns, mxComplexity complexity) {
    if (!storable(rows, columns)) misuse("mxCreateDoubleMatrix_730 of an absurd size");
    if (complexity != mxREAL && complexity != mxCOMPLEX) misuse("mxCreateDoubleMatrix_730 with a bad complexity");
    if (!mayCreate()) return nullptr;
    return newArray(HOST_DOUBLE, rows, columns, rows * columns, complexity == mxCOMPLEX);
}

mxArray *mxDuplicateArray(const mxArray *array) {
    const mxArray *source = checked(array, "mxDuplicateArray of an invalid array");
    if (source->data == nullptr && source->stored > 0 && source->type != HOST_CELL) {
        misuse("mxDuplicateArray of a matrix too large to hold");
    }
    if (!mayCreate()) return nullptr;
    return duplicate(source);
}

void mxSetCell_730(mxArray *cell, mwIndex index, mxArray *value) {
    mxArray *c = checked(cell, "mxSetCell_730 on an invalid array");
    if (c->type != HOST_CELL) misuse("mxSetCell_730 on an array that is not a cell");
    if (index >= c->stored) misuse("mxSetCell_730 with an index out of range");
    if (value != nullptr) {
        mxArray *v = checked(value, "mxSetCell_730 with an invalid value");
        if (v->owned) misuse("mxSetCell_730 with a value another cell owns");
        if (v == c) misuse("mxSetCell_730 of a cell into itself");
        v->owned = true;
    }
    // MATLAB would leak the old value; the gateway fills every cell once.
    if (c->cells[index] != nullptr) misuse("mxSetCell_730 on a cell already filled");
    c->cells[index] = value;
}

void mxDestroyArray(mxArray *array) {
    if (array == nullptr) return;
    mxArray *a = checked(array, "mxDestroyArray of an invalid or destroyed array");
    if (a->owned) misuse("mxDestroyArray of an array a cell owns");
    destroy(a);
}

mxArray *hostCreateArray(HostClass type, size_t rows, size_t columns, bool sparse, bool complex,
                         const double *values) {
    if (!storable(rows, columns)) {
        mxArray *array = newArray(type, rows, columns, 0, false);
        array->sparse = sparse;
        array->complex = complex;
        return array;
    }
    size_t elements = rows * columns;
    if (sparse) {
        // Only the nonzeros are stored, as MATLAB stores them.
        size_t nonzeros = 0;
        for (size_t i = 0; values != nullptr && i < elements; ++i) nonzeros += values[i] != 0;
        mxArray *array = newArray(type, rows, columns, nonzeros > 0 ? nonzeros : 1, complex);
        array->sparse = true;
        size_t at = 0;
        for (size_t i = 0; values != nullptr && i < elements; ++i) {
            if (values[i] != 0) static_cast<double *>(array->data)[at++] = values[i];
        }
        return array;
    }
    mxArray *array = newArray(type, rows, columns, elements, complex);
    for (size_t i = 0; values != nullptr && i < elements; ++i) {
        switch (type) {
        case HOST_DOUBLE: static_cast<double *>(array->data)[i] = values[i]; break;
        case HOST_SINGLE: static_cast<float *>(array->data)[i] = (float)values[i]; break;
        case HOST_INT32: static_cast<int32_t *>(array->data)[i] = (int32_t)values[i]; break;
        case HOST_LOGICAL: static_cast<uint8_t *>(array->data)[i] = values[i] != 0; break;
        case HOST_CHAR: static_cast<uint16_t *>(array->data)[i] = (uint16_t)values[i]; break;
        case HOST_CELL: break;
        }
    }
    return array;
}

HostClass hostClassOf(const mxArray *array) { return checked(array, "hostClassOf of an invalid array")->type; }

const mxArray *hostGetCell(const mxArray *cell, size_t index) {
    const mxArray *c = checked(cell, "hostGetCell of an invalid array");
    if (c->type != HOST_CELL || index >= c->stored) misuse("hostGetCell out of range");
    return c->cells[index];
}

int64_t hostLiveArrays(void) { return live; }

void hostFailCreationAfter(int64_t successes) {
    creationsLeft = successes;
    created = 0;
}

int64_t hostCreationsMade(void) { return created; }

}  // extern "C"
