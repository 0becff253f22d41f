// calvorin-mexhost: loads a MEX file by its path, as MATLAB would, asks it
// for its release and API version, calls its entry point on a population and
// prints what came back, what the host freed when the call ended, and how
// many arrays (and, for a gateway built with the counting allocator, how many
// core allocations) it made. It exits with 1 when the MEX file left anything
// for the host to free after a call that did not run out of memory, or a
// sweep finds an unclean exit. Built with CALVORIN_HOST_MACHO
// (calvorin-machohost) it loads macOS MEX-files through our own Mach-O loader.
//
//   calvorin-mexhost <mex file> [input] [call]
//   input: --matrix "1 2; 2 1" (or "1 2 / 2 1") | --file <text file> | --uniform <rows>x<columns>
//          | --shape <rows>x<columns>[x<pages>...]
//          [--class double|single|int32|logical|char|cell] [--sparse] [--complex]
//          [--pages <k>]  (the matrix repeated as k pages of a three-dimensional array)
//   call:  [--inputs <k>] [--outputs <k>] [--fail-host <k>] [--fail-core <k>]
//          [--null-memory] [--sweep] [--brief]
//
// --null-memory: a failing host memory allocation returns null, as Octave's
// mxRealloc can, instead of ending the call.
//
// That input, given --inputs times, is Calvorin's matrix, and the outputs are
// read as Calvorin's. Any other MEX-file's inputs are given one by one, in
// order, and its outputs are printed as they are ("output 1: double 3x1 [1;
// 4; 2]"); an error's identifier follows its message ("identifier: ...").
//   --in double|single|int32|logical "<rows>"   a matrix, rows as for --matrix ("" is 0x0)
//   --in file <text file>                        a double matrix read from a file
//   --in char <text>                             a character row
//   --in cell "<rows> | <rows> | ..."            a column cell of double matrices; "-"
//                                                leaves an element unset, as cell(n, 1) does
//
// --sweep makes the call once, then again with each of its host allocations
// (arrays and host memory) failing in turn, then, with the counting
// allocator, with each of the core's allocations failing in turn, and checks
// that every one of those calls ends in an error exit with nothing of the MEX
// file's left behind and that the result afterwards is unchanged. It prints
// the messages those calls ended with, each once, in the order first seen.
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "host.h"

#if defined(CALVORIN_HOST_MACHO)
#include "bindings.h"
#elif defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// Loading, the only part that differs between the platforms: a macOS bundle
// through our own Mach-O loader, a DLL through Windows, else the dynamic linker.
typedef void (*Symbol)(void);

#if defined(CALVORIN_HOST_MACHO)
std::string loadProblem;
void *openLibrary(const char *path) { return loadMexBundle(path, &loadProblem); }
Symbol findSymbol(void *library, const char *name) {
    void *address = findBundleExport(library, name);
    Symbol symbol;
    memcpy(&symbol, &address, sizeof symbol);
    return symbol;
}
std::string loadError() { return loadProblem; }
#elif defined(_WIN32)
void *openLibrary(const char *path) { return (void *)LoadLibraryA(path); }
Symbol findSymbol(void *library, const char *name) {
    return reinterpret_cast<Symbol>(GetProcAddress((HMODULE)library, name));
}
std::string loadError() { return "error " + std::to_string((unsigned long)GetLastError()); }
#else
void *openLibrary(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
Symbol findSymbol(void *library, const char *name) {
    void *address = dlsym(library, name);
    Symbol symbol;
    memcpy(&symbol, &address, sizeof symbol);
    return symbol;
}
std::string loadError() {
    const char *error = dlerror();
    return error != nullptr ? error : "unknown error";
}
#endif

typedef void (*ApiVersionFunction)(uint32_t *release, uint32_t *apiVersion);

// Present in a gateway built with the counting allocator, which makes the
// core see an allocation fail without the host ending the call.
struct CoreCounter {
    void (*failAfter)(int64_t successes) = nullptr;
    int64_t (*made)(void) = nullptr;
    bool present() const { return failAfter != nullptr && made != nullptr; }
};

struct Input {
    HostClass type = HOST_DOUBLE;
    size_t rows = 0;
    size_t columns = 0;
    std::vector<size_t> sizes;  // every dimension, when the array has more than two
    bool sparse = false;
    bool complex = false;
    bool shaped = false;         // --shape: no values
    bool unset = false;          // a cell's element left empty (null)
    std::vector<double> values;  // column-major
    std::vector<Input> cells;    // a cell's elements, column-major
};

struct Call {
    int inputs = 1;
    int outputs = 3;
    int64_t failHost = -1;
    int64_t failCore = -1;
};

// What one call came to, in the driver's printed form.
struct Outcome {
    bool returned = false;
    std::string result;  // the printed outputs, or the error message
    int outputsSet = 0;
    int64_t hostAllocations = 0;
    int64_t coreAllocations = 0;
    HostCallEnd end = {0, 0, false};
    int64_t arraysAlive = 0;
    int64_t blocksAlive = 0;
    bool wellFormed = true;
};

[[noreturn]] void usage(const std::string &problem) {
    fprintf(stderr, "calvorin-mexhost: %s\n", problem.c_str());
    exit(2);
}

// Rows separated by newlines, ';' or '/' (which needs no quoting in a CMake
// list), values by blanks or commas.
void parseRows(const std::string &text, Input *input) {
    std::vector<std::vector<double>> rows;
    std::vector<double> row;
    const char *p = text.c_str();
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == ',') ++p;
        if (*p == '\0' || *p == '\n' || *p == ';' || *p == '/') {
            if (!row.empty()) rows.push_back(row);
            row.clear();
            if (*p == '\0') break;
            ++p;
            continue;
        }
        char *end = nullptr;
        errno = 0;
        double value = strtod(p, &end);
        if (end == p) usage(std::string("not a number: ") + p);
        row.push_back(value);
        p = end;
    }
    input->rows = rows.size();
    input->columns = rows.empty() ? 0 : rows[0].size();
    input->values.assign(input->rows * input->columns, 0.0);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != input->columns) usage("rows of different lengths");
        for (size_t m = 0; m < input->columns; ++m) input->values[m * input->rows + r] = rows[r][m];
    }
}

std::string readFile(const char *path) {
    FILE *file = fopen(path, "rb");
    if (file == nullptr) usage(std::string("cannot read ") + path);
    std::string text;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    fclose(file);
    return text;
}

HostClass parseClass(const std::string &name) {
    const char *names[] = {"double", "single", "int32", "logical", "char", "cell"};
    for (int i = 0; i < 6; ++i) {
        if (name == names[i]) return (HostClass)i;
    }
    usage("unknown class " + name);
}

// As MATLAB writes them: Inf, -Inf, NaN; otherwise every digit that counts.
std::string number(double value) {
    if (isnan(value)) return "NaN";
    if (isinf(value)) return value > 0 ? "Inf" : "-Inf";
    char text[64];
    snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool isRealDouble(const mxArray *array, size_t rows, size_t columns) {
    return array != nullptr && hostClassOf(array) == HOST_DOUBLE && !mxIsSparse(array) && !mxIsComplex(array) &&
           mxGetM(array) == rows && mxGetN(array) == columns;
}

// Output 1 as "[1 2] [3]" (or a summary when brief), after checking that it is
// a frontCount-by-1 cell of real double columns that together hold every row
// exactly once.
std::string describeFronts(const mxArray *fronts, size_t populationRows, bool brief, bool *wellFormed) {
    if (fronts == nullptr || hostClassOf(fronts) != HOST_CELL || mxGetN(fronts) != 1 || mxGetM(fronts) < 1) {
        *wellFormed = false;
        return "not a column cell array";
    }
    std::vector<int> seen(populationRows + 1, 0);
    std::string text;
    size_t placed = 0;
    for (size_t k = 0; k < mxGetM(fronts); ++k) {
        const mxArray *column = hostGetCell(fronts, k);
        if (column == nullptr || hostClassOf(column) != HOST_DOUBLE || mxIsSparse(column) || mxIsComplex(column) ||
            mxGetN(column) != 1 || mxGetM(column) < 1) {
            *wellFormed = false;
            return "cell " + std::to_string(k + 1) + " is not a real double column";
        }
        const double *members = mxGetPr(column);
        if (brief) {
            if (k < 5) text += (k > 0 ? " " : "") + std::to_string(mxGetM(column));
        } else {
            text += k > 0 ? " [" : "[";
        }
        for (size_t j = 0; j < mxGetM(column); ++j) {
            double r = members[j];
            if (!(r >= 1 && r <= (double)populationRows && r == (double)(size_t)r) || seen[(size_t)r]++ > 0) {
                *wellFormed = false;
                return "row number " + number(r) + " out of range or repeated";
            }
            ++placed;
            if (!brief) text += (j > 0 ? " " : "") + number(r);
        }
        if (!brief) text += "]";
    }
    if (placed != populationRows) {
        *wellFormed = false;
        return "the fronts hold " + std::to_string(placed) + " of " + std::to_string(populationRows) + " rows";
    }
    if (brief) {
        text = std::to_string(mxGetM(fronts)) + " holding " + std::to_string(placed) + " rows, sizes " + text +
               (mxGetM(fronts) > 5 ? " ..." : "");
    }
    return text;
}

mxArray *makeInput(const Input &input) {
    std::vector<size_t> sizes = input.sizes;
    if (sizes.empty()) sizes = {input.rows, input.columns};
    mxArray *array = hostCreateArray(input.type, sizes.size(), sizes.data(), input.sparse, input.complex,
                                     input.shaped ? nullptr : input.values.data());
    for (size_t i = 0; i < input.cells.size(); ++i) {
        if (!input.cells[i].unset) mxSetCell(array, i, makeInput(input.cells[i]));
    }
    return array;
}

// Any array as its class and size, then a double's values or a cell's
// elements row by row: "double 2x1 [1; 2]", "cell 1x2 {double 0x0 [], unset}",
// or a scalar struct's fields: "struct 1x1 {a: double 1x1 [1], b: unset}".
std::string describe(const mxArray *array) {
    if (array == nullptr) return "unset";
    const char *names[] = {"double", "single", "int32", "logical", "char", "cell", "struct"};
    HostClass type = hostClassOf(array);
    size_t rows = mxGetM(array);
    size_t columns = mxGetN(array);
    std::string text = std::string(names[type]) + (mxIsSparse(array) ? " sparse " : " ") +
                       (mxIsComplex(array) ? "complex " : "") + std::to_string(rows) + "x" + std::to_string(columns);
    if (type == HOST_CELL) {
        text += " {";
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < columns; ++c) {
                text += (r > 0 && c == 0 ? "; " : c > 0 ? ", " : "") + describe(hostGetCell(array, c * rows + r));
            }
        }
        return text + "}";
    }
    if (type == HOST_STRUCT && mxGetNumberOfElements(array) == 1) {
        text += " {";
        for (int f = 0; f < hostFieldCount(array); ++f) {
            const char *name = hostFieldName(array, f);
            text += std::string(f > 0 ? ", " : "") + name + ": " + describe(mxGetField_730(array, 0, name));
        }
        return text + "}";
    }
    if (type != HOST_DOUBLE || mxIsSparse(array)) return text;
    const double *values = mxGetPr(array);
    text += " [";
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns; ++c) {
            text += (r > 0 && c == 0 ? "; " : c > 0 ? " " : "") + number(values[c * rows + r]);
        }
    }
    return text + "]";
}

// Calvorin's three outputs, checked and printed.
std::string calvorinResult(mxArray *const outputs[], size_t populationRows, bool brief, bool *ok) {
    std::string fronts = describeFronts(outputs[0], populationRows, brief, ok);
    std::string result = "fronts: " + fronts + "\n";
    if (isRealDouble(outputs[1], 1, 1)) {
        result += "count: " + number(*mxGetPr(outputs[1])) + "\n";
    } else {
        *ok = false;
        result += "count: not a 1-by-1 double\n";
    }
    if (isRealDouble(outputs[2], 1, 1)) {
        double frontCount = *mxGetPr(outputs[2]);
        result += "frontCount: " + number(frontCount) + "\n";
        if (outputs[0] != nullptr && hostClassOf(outputs[0]) == HOST_CELL && (double)mxGetM(outputs[0]) != frontCount) {
            *ok = false;
        }
    } else {
        *ok = false;
        result += "frontCount: not a 1-by-1 double\n";
    }
    return result;
}

// The inputs in order; `calvorin` reads the outputs as Calvorin's.
Outcome callOnce(MexFunction mexFunction, const CoreCounter &core, const std::vector<Input> &given, const Call &call,
                 bool brief, bool calvorin) {
    Outcome outcome;
    // Exactly as many slots as asked for (MATLAB always offers one), so a
    // write or read beyond them is caught by the sanitizers.
    const int inputCount = (int)given.size();
    const mxArray **inputs = new const mxArray *[given.size()];
    for (int i = 0; i < inputCount; ++i) inputs[i] = makeInput(given[i]);
    int slots = call.outputs > 1 ? call.outputs : 1;
    mxArray **outputs = new mxArray *[slots];
    for (int i = 0; i < slots; ++i) outputs[i] = nullptr;

    hostFailAllocationAfter(call.failHost);
    if (core.present()) core.failAfter(call.failCore);
    const char *message = nullptr;
    outcome.returned =
        hostCallMexFunction(mexFunction, call.outputs, outputs, inputCount, inputs, &message, &outcome.end);
    outcome.hostAllocations = hostAllocationsMade();
    if (core.present()) outcome.coreAllocations = core.made();
    hostFailAllocationAfter(-1);
    if (core.present()) core.failAfter(-1);

    for (int i = 0; i < slots; ++i) outcome.outputsSet += outputs[i] != nullptr;
    if (outcome.returned && calvorin) {
        bool ok = outcome.outputsSet == 3 && call.outputs == 3;
        outcome.result = calvorinResult(outputs, given.empty() ? 0 : given[0].rows, brief, &ok);
        outcome.wellFormed = ok;
    } else if (outcome.returned) {
        // Every output asked for is set, and nothing beyond them.
        outcome.wellFormed = outcome.outputsSet == call.outputs || (call.outputs == 0 && outcome.outputsSet <= 1);
        for (int i = 0; i < slots; ++i) {
            if (outputs[i] == nullptr) continue;
            outcome.result += "output " + std::to_string(i + 1) + ": " + describe(outputs[i]) + "\n";
        }
    } else {
        outcome.result = std::string("error: ") + message + "\n";
        const char *identifier = hostErrorIdentifier();
        if (*identifier != '\0') outcome.result += std::string("identifier: ") + identifier + "\n";
    }

    // What MATLAB does after a call: the outputs (or, after an error, whatever
    // stands in the slots) and the inputs go.
    for (int i = 0; i < slots; ++i) mxDestroyArray(outputs[i]);
    for (int i = 0; i < inputCount; ++i) mxDestroyArray(const_cast<mxArray *>(inputs[i]));
    delete[] outputs;
    delete[] inputs;
    outcome.arraysAlive = hostLiveArrays();
    outcome.blocksAlive = hostLiveMemoryBlocks();
    return outcome;
}

// Once a call has run out of host memory the host frees what the call made;
// otherwise the MEX file must have released everything of its own.
bool clean(const Outcome &outcome) {
    bool leftToHost = outcome.end.arraysFreed > 0 || outcome.end.blocksFreed > 0;
    return outcome.arraysAlive == 0 && outcome.blocksAlive == 0 && (outcome.end.outOfMemory || !leftToHost);
}

void print(const Outcome &outcome, const CoreCounter &core) {
    fputs(outcome.result.c_str(), stdout);
    if (!outcome.wellFormed) printf("FAILED: the outputs are malformed\n");
    if (!outcome.returned) printf("outputs set: %d\n", outcome.outputsSet);
    printf("host allocations: %lld\n", (long long)outcome.hostAllocations);
    if (core.present()) printf("core allocations: %lld\n", (long long)outcome.coreAllocations);
    printf("host freed: %lld arrays, %lld memory blocks\n", (long long)outcome.end.arraysFreed,
           (long long)outcome.end.blocksFreed);
    printf("arrays alive: %lld\n", (long long)outcome.arraysAlive);
    if (!clean(outcome)) printf("LEAK: the MEX file left something behind\n");
}

// Fails each of `total` allocations (the host's or the core's) in turn.
bool sweep(MexFunction mexFunction, const CoreCounter &core, const std::vector<Input> &inputs, const Call &normal,
           bool calvorin, const char *what, int64_t total, bool host) {
    bool allClean = true;
    std::string messages;
    for (int64_t k = 0; k < total; ++k) {
        Call call = normal;
        (host ? call.failHost : call.failCore) = k;
        Outcome outcome = callOnce(mexFunction, core, inputs, call, true, calvorin);
        if (!outcome.returned && messages.find(outcome.result) == std::string::npos) messages += outcome.result;
        if (outcome.returned || !clean(outcome)) {
            printf("FAILED: %s %lld failing: %s", what, (long long)k,
                   outcome.returned ? "the call returned normally\n" : outcome.result.c_str());
            if (!clean(outcome)) {
                printf("FAILED: ...and left %lld arrays and %lld memory blocks alive, %lld arrays and %lld blocks "
                       "for the host to free\n",
                       (long long)outcome.arraysAlive, (long long)outcome.blocksAlive,
                       (long long)outcome.end.arraysFreed, (long long)outcome.end.blocksFreed);
            }
            allClean = false;
        }
    }
    if (allClean) {
        if (!messages.empty()) messages.pop_back();
        printf("sweep: %lld %s, each failing in turn: all clean, %s\n", (long long)total, what,
               total > 0 ? messages.c_str() : "none to fail");
    }
    return allClean;
}

// One input of --in: its kind and its text.
Input parseInput(const std::string &kind, const std::string &text) {
    Input input;
    if (kind == "file") {
        parseRows(readFile(text.c_str()), &input);
    } else if (kind == "char") {
        input.type = HOST_CHAR;
        input.rows = 1;
        input.columns = text.size();
        for (unsigned char c : text) input.values.push_back(c);
    } else if (kind == "cell") {
        input.type = HOST_CELL;
        for (size_t start = 0;;) {
            size_t bar = text.find('|', start);
            std::string element = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            Input cell;
            size_t first = element.find_first_not_of(' ');
            size_t last = element.find_last_not_of(' ');
            cell.unset = first != std::string::npos && element.substr(first, last + 1 - first) == "-";
            if (!cell.unset) parseRows(element, &cell);
            input.cells.push_back(cell);
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        input.rows = input.cells.size();
        input.columns = 1;
    } else {
        input.type = parseClass(kind);
        if (input.type == HOST_CHAR || input.type == HOST_CELL) usage("--in " + kind + " takes no rows");
        parseRows(text, &input);
    }
    return input;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) usage("usage: calvorin-mexhost <mex file> [options]");
    Input input;
    std::vector<Input> given;  // --in, one by one
    Call call;
    bool haveInput = false;
    bool doSweep = false;
    bool brief = false;
    int pages = 1;
    for (int i = 2; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(option + " needs a value");
            return argv[++i];
        };
        if (option == "--in") {
            std::string kind = value();
            given.push_back(parseInput(kind, value()));
        } else if (option == "--matrix") {
            parseRows(value(), &input);
            haveInput = true;
        } else if (option == "--file") {
            std::string path = value();
            parseRows(readFile(path.c_str()), &input);
            haveInput = true;
        } else if (option == "--uniform") {
            // Rows x columns of values in [0, 1) from a fixed sequence: a
            // population whose sort takes many blocks of host memory.
            std::string shape = value();
            unsigned long rows = 0, columns = 0;
            if (sscanf(shape.c_str(), "%lux%lu", &rows, &columns) != 2 || rows == 0 || columns == 0)
                usage("bad shape " + shape);
            input.rows = rows;
            input.columns = columns;
            uint64_t state = 20240601;
            for (size_t v = 0; v < rows * columns; ++v) {
                state = state * 6364136223846793005u + 1442695040888963407u;
                input.values.push_back((double)(state >> 11) / 9007199254740992.0);
            }
            haveInput = true;
        } else if (option == "--shape") {
            std::string shape = value();
            std::vector<size_t> sizes;
            for (const char *p = shape.c_str();;) {
                char *end = nullptr;
                unsigned long long size = strtoull(p, &end, 10);
                if (end == p) usage("bad shape " + shape);
                sizes.push_back((size_t)size);
                if (*end == '\0') break;
                if (*end != 'x') usage("bad shape " + shape);
                p = end + 1;
            }
            if (sizes.size() < 2) usage("bad shape " + shape);
            input.rows = sizes[0];
            input.columns = 1;
            for (size_t d = 1; d < sizes.size(); ++d) input.columns *= sizes[d];
            if (sizes.size() > 2) input.sizes = sizes;
            input.shaped = true;
            haveInput = true;
        } else if (option == "--pages") {
            pages = atoi(value().c_str());
        } else if (option == "--class") {
            input.type = parseClass(value());
        } else if (option == "--sparse") {
            input.sparse = true;
        } else if (option == "--complex") {
            input.complex = true;
        } else if (option == "--inputs") {
            call.inputs = atoi(value().c_str());
        } else if (option == "--outputs") {
            call.outputs = atoi(value().c_str());
        } else if (option == "--fail-host") {
            call.failHost = atoll(value().c_str());
        } else if (option == "--fail-core") {
            call.failCore = atoll(value().c_str());
        } else if (option == "--null-memory") {
            hostFailMemoryWithNull(true);
        } else if (option == "--sweep") {
            doSweep = true;
        } else if (option == "--brief") {
            brief = true;
        } else {
            usage("unknown option " + option);
        }
    }
    bool calvorin = given.empty();
    if (calvorin && !haveInput) usage("no input: give --in, or --matrix, --file, --uniform or --shape");
    if (!calvorin && haveInput) usage("--in gives every input: no --matrix, --file, --uniform or --shape with it");
    if (pages > 1) {
        // The same values on every page: a rows x columns x pages array.
        std::vector<double> one = input.values;
        for (int page = 1; page < pages; ++page) input.values.insert(input.values.end(), one.begin(), one.end());
        input.sizes = {input.rows, input.columns, (size_t)pages};
        input.columns *= (size_t)pages;
    }
    if (call.inputs < 0 || call.outputs < 0) usage("negative count");
    if (calvorin) given.assign((size_t)call.inputs, input);

    void *library = openLibrary(argv[1]);
    if (library == nullptr) usage(std::string("cannot load ") + argv[1] + ": " + loadError());
    MexFunction mexFunction = reinterpret_cast<MexFunction>(findSymbol(library, "mexFunction"));
    ApiVersionFunction apiVersion =
        reinterpret_cast<ApiVersionFunction>(findSymbol(library, "mexfilerequiredapiversion"));
    if (mexFunction == nullptr || apiVersion == nullptr) usage("the MEX file lacks an entry point");
    CoreCounter core;
    core.failAfter = reinterpret_cast<void (*)(int64_t)>(findSymbol(library, "calvorinTestFailCoreAllocationAfter"));
    core.made = reinterpret_cast<int64_t (*)(void)>(findSymbol(library, "calvorinTestCoreAllocationsMade"));

    uint32_t release = 0;
    uint32_t version = 0;
    apiVersion(&release, &version);
    printf("api: 0x%X 0x%08X\n", (unsigned)release, (unsigned)version);

    Outcome first = callOnce(mexFunction, core, given, call, brief, calvorin);
    print(first, core);
    bool ok = clean(first) && first.wellFormed;
    if (doSweep) {
        ok = sweep(mexFunction, core, given, call, calvorin, "host allocations", first.hostAllocations, true) && ok;
        if (core.present()) {
            ok = sweep(mexFunction, core, given, call, calvorin, "core allocations", first.coreAllocations, false) &&
                 ok;
        }
        Outcome again = callOnce(mexFunction, core, given, call, brief, calvorin);
        if (again.result == first.result && clean(again)) {
            printf("sweep: the result afterwards is unchanged\n");
        } else {
            printf("FAILED: after the sweep the call gives\n%s", again.result.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
