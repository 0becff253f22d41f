// libmx of the stand-in host: arrays, host memory, their bookkeeping, and
// failures on demand. As in MATLAB, an allocation that fails inside an mx
// function ends the MEX call (it never returns null), and when a call ends
// the host frees what the call made and nothing holds: after an error
// everything, outputs included. In null mode a failing mxMalloc, mxCalloc or
// mxRealloc returns null instead, as Octave's mxRealloc does. Misuse that MATLAB would punish later
// (destroying an array a cell owns, filling a cell twice, an index out of
// range, an unknown handle or block) stops the process at once with a
// message, so a test sees it where it happens.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host.h"

namespace {

const uint32_t liveMagic = 0x4d584152;   // "MXAR"
const uint32_t blockMagic = 0x4d58424b;  // "MXBK"

}  // namespace

struct mxArray_tag {
    uint32_t magic;
    HostClass type;
    size_t rows;
    size_t columns;     // every dimension after the first, multiplied
    size_t dimensions;  // 2 or more
    bool sparse;
    bool complex;
    bool owned;         // held by a cell, which destroys it
    bool temporary;     // made by the MEX file during the current call
    size_t stored;      // elements in data (and imag); cells in cells, or a struct's fields
                        // (elements x fields, field by field within each element)
    size_t *jc;         // of a sparse matrix: column j's nonzeros are jc[j] ... jc[j + 1] - 1
    void *data;         // real parts, or the elements of a non-double class
    double *imag;       // imaginary parts of a complex double
    mxArray **cells;
    char **fieldNames;  // of a struct
    int fieldCount;
    mxArray *previousLive;
    mxArray *nextLive;
};

namespace {

// Host memory handed out by mxMalloc and its kin, each block behind a header
// that links it to the others.
struct alignas(16) Block {
    uint32_t magic;
    Block *previous;
    Block *next;
};

mxArray *liveArrays = nullptr;
int64_t live = 0;
Block *liveBlocks = nullptr;
int64_t blocks = 0;

int64_t allocationsMade = 0;
int64_t allocationsLeft = -1;
bool memoryFailsWithNull = false;
HostCallExit callExit = nullptr;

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
    case HOST_CELL:
    case HOST_STRUCT: return sizeof(mxArray *);
    }
    return 1;
}

// Matrices beyond this many elements get no storage: the driver makes them
// only to show that their counts are rejected.
const size_t storableElements = (size_t)1 << 28;

bool storable(size_t rows, size_t columns) {
    return columns == 0 || rows <= storableElements / columns;
}

// An allocation the MEX file asked for, during a call: the one chosen to fail
// ends the call here, as the host's own error.
void allocate() {
    if (callExit == nullptr) return;
    ++allocationsMade;
    if (allocationsLeft == 0) callExit(hostOutOfMemoryMessage);
    if (allocationsLeft > 0) --allocationsLeft;
}

// The same for host memory, false where the chosen one returns null (null
// mode); the allocations after it succeed again, as they may in Octave.
bool allocateMemory() {
    if (!memoryFailsWithNull || callExit == nullptr || allocationsLeft != 0) {
        allocate();
        return true;
    }
    ++allocationsMade;
    allocationsLeft = -1;
    return false;
}

void *hostMemory(size_t count, size_t size) {
    void *memory = calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
    if (memory == nullptr) misuse("host out of memory");
    return memory;
}

mxArray *newArray(HostClass type, size_t rows, size_t columns, size_t stored, bool complex) {
    mxArray *array = static_cast<mxArray *>(hostMemory(1, sizeof(mxArray)));
    array->magic = liveMagic;
    array->type = type;
    array->rows = rows;
    array->columns = columns;
    array->dimensions = 2;
    array->complex = complex;
    array->temporary = callExit != nullptr;
    array->stored = stored;
    if (stored > 0) {
        if (type == HOST_CELL || type == HOST_STRUCT) {
            array->cells = static_cast<mxArray **>(hostMemory(stored, sizeof(mxArray *)));
        } else {
            array->data = hostMemory(stored, elementSize(type));
            if (complex) array->imag = static_cast<double *>(hostMemory(stored, sizeof(double)));
        }
    }
    array->nextLive = liveArrays;
    if (liveArrays != nullptr) liveArrays->previousLive = array;
    liveArrays = array;
    ++live;
    return array;
}

void destroy(mxArray *array) {
    if (array->cells != nullptr) {
        for (size_t i = 0; i < array->stored; ++i) {
            if (array->cells[i] != nullptr) destroy(array->cells[i]);
        }
    }
    if (array->previousLive != nullptr) array->previousLive->nextLive = array->nextLive;
    if (array->nextLive != nullptr) array->nextLive->previousLive = array->previousLive;
    if (liveArrays == array) liveArrays = array->nextLive;
    for (int f = 0; f < array->fieldCount; ++f) free(array->fieldNames[f]);
    free(array->fieldNames);
    free(array->cells);
    free(array->jc);
    free(array->data);
    free(array->imag);
    array->magic = 0;
    free(array);
    --live;
}

char **copyNames(int count, const char *const *names) {
    char **copy = static_cast<char **>(hostMemory((size_t)count, sizeof(char *)));
    for (int f = 0; f < count; ++f) {
        const size_t length = strlen(names[f]);
        copy[f] = static_cast<char *>(hostMemory(length + 1, 1));
        memcpy(copy[f], names[f], length + 1);
    }
    return copy;
}

// Where field name of element index of a struct is kept; null when it has no
// such field.
mxArray **fieldSlot(const mxArray *array, size_t index, const char *name) {
    if (index >= array->rows * array->columns) misuse("a struct's element index out of range");
    for (int f = 0; f < array->fieldCount; ++f) {
        if (strcmp(array->fieldNames[f], name) == 0) return &array->cells[index * (size_t)array->fieldCount + f];
    }
    return nullptr;
}

mxArray *duplicate(const mxArray *source) {
    mxArray *copy = newArray(source->type, source->rows, source->columns, source->stored, source->complex);
    copy->sparse = source->sparse;
    copy->dimensions = source->dimensions;
    if (source->jc != nullptr) {
        copy->jc = static_cast<size_t *>(hostMemory(source->columns + 1, sizeof(size_t)));
        memcpy(copy->jc, source->jc, (source->columns + 1) * sizeof(size_t));
    }
    copy->fieldCount = source->fieldCount;
    copy->fieldNames = source->fieldCount > 0 ? copyNames(source->fieldCount, source->fieldNames) : nullptr;
    if (source->type == HOST_CELL || source->type == HOST_STRUCT) {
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

// Element i of an array of any class but cell, converted as MATLAB would
// (roughly: no saturation or rounding rules are needed here).
void storeElement(mxArray *array, size_t i, double value) {
    switch (array->type) {
    case HOST_DOUBLE: static_cast<double *>(array->data)[i] = value; break;
    case HOST_SINGLE: static_cast<float *>(array->data)[i] = (float)value; break;
    case HOST_INT32:
        static_cast<int32_t *>(array->data)[i] = value == value && value > -2147483648.0 && value < 2147483648.0
                                                     ? (int32_t)value
                                                     : 0;
        break;
    case HOST_LOGICAL: static_cast<uint8_t *>(array->data)[i] = value != 0; break;
    case HOST_CHAR:
        static_cast<uint16_t *>(array->data)[i] = value == value && value >= 0 && value < 65536.0 ? (uint16_t)value : 0;
        break;
    case HOST_CELL:
    case HOST_STRUCT: break;
    }
}

// An array handed back to the caller, and everything in it, outlives the call.
void keep(mxArray *array) {
    array->temporary = false;
    for (size_t i = 0; array->cells != nullptr && i < array->stored; ++i) {
        if (array->cells[i] != nullptr) keep(array->cells[i]);
    }
}

Block *headerOf(void *memory, const char *operation) {
    Block *block = static_cast<Block *>(memory) - 1;
    if (block->magic != blockMagic) misuse(operation);
    return block;
}

void *linkBlock(Block *block) {
    block->magic = blockMagic;
    block->previous = nullptr;
    block->next = liveBlocks;
    if (liveBlocks != nullptr) liveBlocks->previous = block;
    liveBlocks = block;
    ++blocks;
    return block + 1;
}

void unlinkBlock(Block *block) {
    if (block->previous != nullptr) block->previous->next = block->next;
    if (block->next != nullptr) block->next->previous = block->previous;
    if (liveBlocks == block) liveBlocks = block->next;
    block->magic = 0;
    --blocks;
}

}  // namespace

extern "C" {

size_t mxGetM(const mxArray *array) { return checked(array, "mxGetM of an invalid array")->rows; }

size_t mxGetN(const mxArray *array) { return checked(array, "mxGetN of an invalid array")->columns; }

size_t mxGetNumberOfElements(const mxArray *array) {
    const mxArray *a = checked(array, "mxGetNumberOfElements of an invalid array");
    return a->rows * a->columns;
}

mwSize mxGetNumberOfDimensions_730(const mxArray *array) {
    return checked(array, "mxGetNumberOfDimensions_730 of an invalid array")->dimensions;
}

bool mxIsDouble(const mxArray *array) { return checked(array, "mxIsDouble of an invalid array")->type == HOST_DOUBLE; }

bool mxIsSparse(const mxArray *array) { return checked(array, "mxIsSparse of an invalid array")->sparse; }

bool mxIsComplex(const mxArray *array) { return checked(array, "mxIsComplex of an invalid array")->complex; }

double *mxGetPr(const mxArray *array) {
    mxArray *a = checked(array, "mxGetPr of an invalid array");
    if (a->type != HOST_DOUBLE) return nullptr;
    if (a->data == nullptr && a->rows != 0 && a->columns != 0) misuse("mxGetPr of a matrix too large to hold");
    return static_cast<double *>(a->data);
}

bool mxIsNumeric(const mxArray *array) {
    const HostClass type = checked(array, "mxIsNumeric of an invalid array")->type;
    return type == HOST_DOUBLE || type == HOST_SINGLE || type == HOST_INT32;
}

bool mxIsCell(const mxArray *array) { return checked(array, "mxIsCell of an invalid array")->type == HOST_CELL; }

bool mxIsChar(const mxArray *array) { return checked(array, "mxIsChar of an invalid array")->type == HOST_CHAR; }

bool mxIsStruct(const mxArray *array) {
    return checked(array, "mxIsStruct of an invalid array")->type == HOST_STRUCT;
}

mxArray *mxGetField_730(const mxArray *array, mwIndex index, const char *name) {
    const mxArray *a = checked(array, "mxGetField_730 of an invalid array");
    if (a->type != HOST_STRUCT) misuse("mxGetField_730 of an array that is not a struct");
    if (name == nullptr) misuse("mxGetField_730 without a field name");
    mxArray **slot = fieldSlot(a, index, name);
    return slot != nullptr ? *slot : nullptr;
}

mwIndex *mxGetJc_730(const mxArray *array) {
    mxArray *a = checked(array, "mxGetJc_730 of an invalid array");
    if (!a->sparse) misuse("mxGetJc_730 of a full matrix");
    if (a->jc == nullptr) misuse("mxGetJc_730 of a matrix too large to hold");
    return a->jc;
}

// MATLAB leaves the value of an empty array undetermined, and a cell has none.
double mxGetScalar(const mxArray *array) {
    const mxArray *a = checked(array, "mxGetScalar of an invalid array");
    if (a->type == HOST_CELL || a->type == HOST_STRUCT) misuse("mxGetScalar of a cell or struct");
    if (a->rows == 0 || a->columns == 0) misuse("mxGetScalar of an empty array");
    if (a->data == nullptr) misuse("mxGetScalar of a matrix too large to hold");
    if (a->sparse && a->jc[a->columns] == 0) return 0;
    switch (a->type) {
    case HOST_DOUBLE: return static_cast<const double *>(a->data)[0];
    case HOST_SINGLE: return static_cast<const float *>(a->data)[0];
    case HOST_INT32: return static_cast<const int32_t *>(a->data)[0];
    case HOST_LOGICAL: return static_cast<const uint8_t *>(a->data)[0];
    case HOST_CHAR: return static_cast<const uint16_t *>(a->data)[0];
    case HOST_CELL:
    case HOST_STRUCT: break;
    }
    return 0;
}

mxArray *mxGetCell_730(const mxArray *cell, mwIndex index) {
    const mxArray *c = checked(cell, "mxGetCell_730 of an invalid array");
    if (c->type != HOST_CELL) misuse("mxGetCell_730 of an array that is not a cell");
    if (index >= c->stored) misuse("mxGetCell_730 with an index out of range");
    return c->cells[index];
}

// Characters beyond 7 bits become '?', as a locale without them would show them.
int mxGetString_730(const mxArray *array, char *buffer, mwSize length) {
    const mxArray *a = checked(array, "mxGetString_730 of an invalid array");
    if (buffer == nullptr && length > 0) misuse("mxGetString_730 into no buffer");
    if (a->type != HOST_CHAR || length == 0) return 1;
    const size_t count = a->stored < length - 1 ? a->stored : length - 1;
    const uint16_t *characters = static_cast<const uint16_t *>(a->data);
    for (size_t i = 0; i < count; ++i) buffer[i] = characters[i] < 128 ? (char)characters[i] : '?';
    buffer[count] = '\0';
    return count < a->stored ? 1 : 0;
}

mxArray *mxCreateCellMatrix_730(mwSize rows, mwSize columns) {
    if (!storable(rows, columns)) misuse("mxCreateCellMatrix_730 of an absurd size");
    allocate();
    return newArray(HOST_CELL, rows, columns, rows * columns, false);
}

mxArray *mxCreateDoubleScalar(double value) {
    allocate();
    mxArray *array = newArray(HOST_DOUBLE, 1, 1, 1, false);
    *static_cast<double *>(array->data) = value;
    return array;
}

mxArray *mxCreateDoubleMatrix_730(mwSize rows, mwSize columns, mxComplexity complexity) {
    if (!storable(rows, columns)) misuse("mxCreateDoubleMatrix_730 of an absurd size");
    if (complexity != mxREAL && complexity != mxCOMPLEX) misuse("mxCreateDoubleMatrix_730 with a bad complexity");
    allocate();
    return newArray(HOST_DOUBLE, rows, columns, rows * columns, complexity == mxCOMPLEX);
}

mxArray *mxDuplicateArray(const mxArray *array) {
    const mxArray *source = checked(array, "mxDuplicateArray of an invalid array");
    if (source->data == nullptr && source->stored > 0 && source->type != HOST_CELL && source->type != HOST_STRUCT) {
        misuse("mxDuplicateArray of a matrix too large to hold");
    }
    allocate();
    return duplicate(source);
}

mxArray *mxCreateStructMatrix_730(mwSize rows, mwSize columns, int fieldCount, const char **names) {
    if (!storable(rows, columns) || fieldCount < 0 || (size_t)fieldCount > storableElements / (rows * columns + 1)) {
        misuse("mxCreateStructMatrix_730 of an absurd size");
    }
    for (int f = 0; f < fieldCount; ++f) {
        if (names == nullptr || names[f] == nullptr) misuse("mxCreateStructMatrix_730 without a field name");
        for (int g = 0; g < f; ++g) {
            if (strcmp(names[f], names[g]) == 0) misuse("mxCreateStructMatrix_730 with a field named twice");
        }
    }
    allocate();
    mxArray *array = newArray(HOST_STRUCT, rows, columns, rows * columns * (size_t)fieldCount, false);
    array->fieldCount = fieldCount;
    array->fieldNames = fieldCount > 0 ? copyNames(fieldCount, names) : nullptr;
    return array;
}

void mxSetField_730(mxArray *array, mwIndex index, const char *name, mxArray *value) {
    mxArray *a = checked(array, "mxSetField_730 on an invalid array");
    if (a->type != HOST_STRUCT) misuse("mxSetField_730 on an array that is not a struct");
    mxArray **slot = name != nullptr ? fieldSlot(a, index, name) : nullptr;
    if (slot == nullptr) misuse("mxSetField_730 of a field the struct does not have");
    if (value != nullptr) {
        mxArray *v = checked(value, "mxSetField_730 with an invalid value");
        if (v->owned) misuse("mxSetField_730 with a value another array owns");
        if (v == a) misuse("mxSetField_730 of a struct into itself");
        v->owned = true;
    }
    // MATLAB would leak the old value; the gateway sets every field once.
    if (*slot != nullptr) misuse("mxSetField_730 on a field already set");
    *slot = value;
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

void *mxMalloc(size_t size) {
    if (callExit == nullptr) misuse("mxMalloc outside a MEX call");
    if (!allocateMemory()) return nullptr;
    return linkBlock(static_cast<Block *>(hostMemory(1, sizeof(Block) + size)));
}

void *mxCalloc(size_t count, size_t size) {
    if (callExit == nullptr) misuse("mxCalloc outside a MEX call");
    if (size != 0 && count > (SIZE_MAX - sizeof(Block)) / size) misuse("mxCalloc of an absurd size");
    if (!allocateMemory()) return nullptr;
    return linkBlock(static_cast<Block *>(hostMemory(1, sizeof(Block) + count * size)));
}

void *mxRealloc(void *memory, size_t size) {
    if (callExit == nullptr) misuse("mxRealloc outside a MEX call");
    if (memory == nullptr) return mxMalloc(size);
    Block *block = headerOf(memory, "mxRealloc of memory the host did not hand out");
    if (!allocateMemory()) return nullptr;  // the block stays as it was
    unlinkBlock(block);
    Block *moved = static_cast<Block *>(realloc(block, sizeof(Block) + size));
    if (moved == nullptr) misuse("host out of memory");
    return linkBlock(moved);
}

void mxFree(void *memory) {
    if (memory == nullptr) return;
    Block *block = headerOf(memory, "mxFree of memory the host did not hand out, or freed twice");
    unlinkBlock(block);
    free(block);
}

mxArray *hostCreateArray(HostClass type, size_t dimensions, const size_t *sizes, bool sparse, bool complex,
                         const double *values) {
    size_t rows = sizes[0];
    size_t columns = 1;
    for (size_t d = 1; d < dimensions; ++d) columns *= sizes[d];
    mxArray *array;
    // A sparse matrix also stores a column index, columns + 1 entries.
    if (!storable(rows, columns) || (sparse && columns >= storableElements)) {
        array = newArray(type, rows, columns, 0, false);
        array->complex = complex;
    } else if (sparse) {
        // Only the nonzeros are stored, as MATLAB stores them.
        size_t elements = rows * columns;
        size_t nonzeros = 0;
        for (size_t i = 0; values != nullptr && i < elements; ++i) nonzeros += values[i] != 0;
        array = newArray(type, rows, columns, nonzeros > 0 ? nonzeros : 1, complex);
        array->jc = static_cast<size_t *>(hostMemory(columns + 1, sizeof(size_t)));
        size_t at = 0;
        for (size_t i = 0; values != nullptr && i < elements; ++i) {
            if (values[i] != 0) storeElement(array, at++, values[i]);
            if ((i + 1) % rows == 0) array->jc[(i + 1) / rows] = at;
        }
    } else {
        size_t elements = rows * columns;
        array = newArray(type, rows, columns, elements, complex);
        for (size_t i = 0; values != nullptr && i < elements; ++i) storeElement(array, i, values[i]);
    }
    array->sparse = sparse;
    array->dimensions = dimensions < 2 ? 2 : dimensions;
    array->temporary = false;
    return array;
}

HostClass hostClassOf(const mxArray *array) { return checked(array, "hostClassOf of an invalid array")->type; }

const mxArray *hostGetCell(const mxArray *cell, size_t index) {
    const mxArray *c = checked(cell, "hostGetCell of an invalid array");
    if (c->type != HOST_CELL || index >= c->stored) misuse("hostGetCell out of range");
    return c->cells[index];
}

int hostFieldCount(const mxArray *array) { return checked(array, "hostFieldCount of an invalid array")->fieldCount; }

const char *hostFieldName(const mxArray *array, int field) {
    const mxArray *a = checked(array, "hostFieldName of an invalid array");
    if (field < 0 || field >= a->fieldCount) misuse("hostFieldName out of range");
    return a->fieldNames[field];
}

int64_t hostLiveArrays(void) { return live; }

int64_t hostLiveMemoryBlocks(void) { return blocks; }

void hostFailAllocationAfter(int64_t successes) {
    allocationsLeft = successes;
    allocationsMade = 0;
}

int64_t hostAllocationsMade(void) { return allocationsMade; }

void hostFailMemoryWithNull(bool null) { memoryFailsWithNull = null; }

void hostBeginCall(HostCallExit exit) {
    if (callExit != nullptr) misuse("MEX calls must not overlap");
    callExit = exit;
}

HostCallEnd hostEndCall(mxArray *outputs[], int slots, bool failed) {
    HostCallEnd end = {0, 0, false};
    for (int i = 0; i < slots; ++i) {
        if (outputs[i] == nullptr) continue;
        mxArray *output = checked(outputs[i], "an output slot holds an invalid array");
        if (output->owned) misuse("an output slot holds an array a cell owns");
        if (!failed) {
            keep(output);
        } else if (output->temporary) {
            outputs[i] = nullptr;
        }
    }
    // Gathered first: destroying an array takes its cells off the list too.
    // Plain C storage, so that this library needs no C++ run time.
    mxArray **left = static_cast<mxArray **>(hostMemory((size_t)live, sizeof(mxArray *)));
    size_t count = 0;
    for (mxArray *array = liveArrays; array != nullptr; array = array->nextLive) {
        if (array->temporary && !array->owned) left[count++] = array;
    }
    int64_t before = live;
    for (size_t i = 0; i < count; ++i) destroy(left[i]);
    free(left);
    end.arraysFreed = before - live;
    while (liveBlocks != nullptr) {
        Block *block = liveBlocks;
        unlinkBlock(block);
        free(block);
        ++end.blocksFreed;
    }
    callExit = nullptr;
    return end;
}

}  // extern "C"
