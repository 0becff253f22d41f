// The gateway through the stand-in MATLAB host: bytes choose the arguments
// (how many inputs and outputs, the class, dimensions, sparsity, complexity
// and values of the array) and sometimes which host allocation fails. Every
// call must give a well-formed result equal to sortFronts' on the same
// matrix, or exactly the message the argument checks call for, or the host's
// own out-of-memory error; and afterwards nothing of the call's may be alive,
// nor anything left for the host to free unless the host ran out of memory.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "host.h"
#include "hostmemory.h"
#include "population.h"

extern "C" void mexFunction(int outputCount, mxArray *outputs[], int inputCount, const mxArray *inputs[]);

namespace {

struct Bytes {
    const uint8_t *data;
    size_t size;
    uint8_t next() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};

[[noreturn]] void fail(const std::string &what) {
    fprintf(stderr, "fuzz_gateway: %s\n", what.c_str());
    abort();
}

const double kValues[] = {0, -0.0, 1, 2, 3, -1, 0.5, 1e300, -1e300, 4.9e-324, __builtin_inf(), -__builtin_inf(),
                          __builtin_nan("")};

// Sizes of a dimension: mostly small, now and then past what the core takes
// (the host then holds no values, so nothing large is ever allocated).
size_t dimensionSize(Bytes *bytes) {
    uint8_t b = bytes->next();
    if (b < 240) return b % 9;
    static const size_t large[] = {(size_t)1 << 31, ((size_t)1 << 32) + 1, ((size_t)1 << 32) + 3, 9, 10, 11, 12, 13};
    return large[b % 8];
}

struct Arguments {
    HostClass type = HOST_DOUBLE;
    std::vector<size_t> sizes;
    bool sparse = false;
    bool complex = false;
    int inputs = 1;
    int outputs = 3;
    int64_t failHost = -1;
    std::vector<double> values;
    size_t rows = 0;
    size_t columns = 0;
};

Arguments readArguments(Bytes *bytes) {
    Arguments a;
    uint8_t shape = bytes->next();
    a.inputs = (shape & 7) < 6 ? 1 : (shape & 7) - 6 + ((shape & 8) ? 2 : 0);  // mostly one
    uint8_t outputs = bytes->next();
    a.outputs = (outputs & 7) < 5 ? 3 : (outputs & 7) - 5 + ((outputs & 8) ? 2 : 0);
    uint8_t kind = bytes->next();
    a.type = (kind & 7) < 3 ? HOST_DOUBLE : (HostClass)((kind & 7) - 2);
    if (a.type > HOST_CELL) a.type = HOST_DOUBLE;
    a.sparse = (kind & 0x30) == 0x30;
    a.complex = (kind & 0xc0) == 0xc0;
    size_t dimensions = 2 + (bytes->next() % 8 == 0 ? 1 + bytes->next() % 2 : 0);
    for (size_t d = 0; d < dimensions; ++d) a.sizes.push_back(dimensionSize(bytes));
    uint8_t failure = bytes->next();
    if (failure >= 224) a.failHost = failure - 224;
    a.rows = a.sizes[0];
    a.columns = 1;
    for (size_t d = 1; d < dimensions; ++d) a.columns *= a.sizes[d];
    if (a.rows <= (size_t)1 << 16 && a.columns <= (size_t)1 << 16) {
        a.values.resize(a.rows * a.columns);
        for (double &v : a.values) {
            uint8_t b = bytes->next();
            v = b < 208 ? (double)(b % 6) : kValues[b % 13];
        }
    }
    return a;
}

const char *expectedMessage(const Arguments &a) {
    if (a.inputs != 1) return "Only one input is required.";
    if (a.outputs != 3) return "Three outputs are required.";
    if (a.type != HOST_DOUBLE || a.sparse || a.complex || a.sizes.size() != 2 || a.rows < 1 || a.columns < 1 ||
        a.rows > INT32_MAX || a.columns > INT32_MAX) {
        return "There is error in input matrix!";
    }
    return nullptr;
}

double scalar(const mxArray *array, const char *what) {
    if (array == nullptr || hostClassOf(array) != HOST_DOUBLE || mxGetM(array) != 1 || mxGetN(array) != 1 ||
        mxIsSparse(array) || mxIsComplex(array)) {
        fail(std::string(what) + " is not a real 1-by-1 double");
    }
    return *mxGetPr(array);
}

// sortFronts' own answer for the matrix, taken inside a call of its own:
// in a MEX build the core's memory is the host's, which only a call may use,
// opened and closed around the sort as the gateway does.
struct Expected {
    Sorted result;
    bool sorted = false;
} expected;
const Arguments *sorting = nullptr;

void sortDirectly(int, mxArray *[], int, const mxArray *[]) {
    FrontTable table{};
    int32_t *order = nullptr;
    expected = Expected();
    openHostMemory();
    if (sortFronts(sorting->values.data(), (int32_t)sorting->rows, (int32_t)sorting->columns, &table, &order) !=
        SORT_DONE) {
        closeHostMemory();
        return;
    }
    expected.result = takeResult(table, order, (int32_t)sorting->rows);
    closeHostMemory();
    expected.sorted = true;
}

// The outputs must be what sortFronts gives for the same matrix.
void checkResult(const Arguments &a, mxArray *outputs[]) {
    sorting = &a;
    const char *message = nullptr;
    HostCallEnd end;
    mxArray *slot = nullptr;  // MATLAB offers one output slot even for no outputs
    if (!hostCallMexFunction(sortDirectly, 0, &slot, 0, nullptr, &message, &end) || !expected.sorted ||
        end.blocksFreed != 0) {
        fail("sortFronts did not sort, or left memory behind, on a matrix the gateway sorted");
    }
    const mxArray *fronts = outputs[0];
    if (fronts == nullptr || hostClassOf(fronts) != HOST_CELL || mxGetN(fronts) != 1 ||
        mxGetM(fronts) != expected.result.fronts.size()) {
        fail("output 1 is not a frontCount-by-1 cell");
    }
    for (size_t k = 0; k < expected.result.fronts.size(); ++k) {
        const std::vector<int32_t> &members = expected.result.fronts[k];
        const mxArray *column = hostGetCell(fronts, k);
        if (column == nullptr || hostClassOf(column) != HOST_DOUBLE || mxGetN(column) != 1 ||
            mxGetM(column) != members.size() || mxIsSparse(column) || mxIsComplex(column)) {
            fail("a front is not a real double column of its size");
        }
        for (size_t j = 0; j < members.size(); ++j) {
            if (mxGetPr(column)[j] != (double)members[j]) fail("a front differs from sortFronts'");
        }
    }
    if (scalar(outputs[1], "output 2") != (double)expected.result.comparisons)
        fail("the comparison count differs from sortFronts'");
    if (scalar(outputs[2], "output 3") != (double)expected.result.fronts.size()) fail("the front count differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Bytes bytes = {data, size};
    Arguments a = readArguments(&bytes);
    std::vector<const mxArray *> inputs;
    for (int i = 0; i < a.inputs; ++i) {
        inputs.push_back(hostCreateArray(a.type, a.sizes.size(), a.sizes.data(), a.sparse, a.complex,
                                         a.values.empty() ? nullptr : a.values.data()));
    }
    const char *refusal = expectedMessage(a);

    std::vector<mxArray *> outputs((size_t)(a.outputs > 1 ? a.outputs : 1), nullptr);
    hostFailAllocationAfter(a.failHost);
    const char *message = nullptr;
    HostCallEnd end;
    bool returned = hostCallMexFunction(mexFunction, a.outputs, outputs.data(), a.inputs, inputs.data(), &message, &end);
    hostFailAllocationAfter(-1);

    if (returned) {
        if (refusal != nullptr) fail(std::string("the call returned where it should say: ") + refusal);
        checkResult(a, outputs.data());
    } else if (end.outOfMemory) {
        if (a.failHost < 0 || strcmp(message, hostOutOfMemoryMessage) != 0) fail("an unexpected out-of-memory exit");
    } else if (refusal == nullptr || strcmp(message, refusal) != 0) {
        fail(std::string("the call said: ") + message + ", expected: " + (refusal ? refusal : "a result"));
    }
    if (!end.outOfMemory && (end.arraysFreed > 0 || end.blocksFreed > 0)) {
        fail("the gateway left arrays or memory for the host to free");
    }
    for (mxArray *output : outputs) mxDestroyArray(output);
    for (const mxArray *input : inputs) mxDestroyArray(const_cast<mxArray *>(input));
    if (hostLiveArrays() != 0 || hostLiveMemoryBlocks() != 0) fail("arrays or host memory still alive after the call");
    return 0;
}
