// calvorin-sort fuzzed with arbitrary text. The reader must give the same
// matrix, or the same message, whatever its read size; accept what the
// documented format accepts, with strtod's values, and name the first bad
// line otherwise; and only ever refuse more under tighter limits. The whole
// program, run in-process, must print nothing on standard output when it
// refuses, and otherwise exactly the fronts that sortFronts finds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calvorin.h"
#include "reader.h"

// cli/main.cpp: the program over the given streams.
int runCalvorinSort(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err);

namespace {

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "fuzz_reader: %s\n", what);
    std::abort();
}

[[noreturn]] void fail(const char *what, const std::string &detail) {
    std::fprintf(stderr, "fuzz_reader: %s: %s\n", what, detail.c_str());
    std::abort();
}

// The input as a stream of its own; fmemopen does not change a read-only
// buffer, and the copy keeps data() valid for an empty input.
struct InputStream {
    std::vector<char> bytes;
    std::FILE *file;
    explicit InputStream(const std::string &text) : bytes(text.begin(), text.end()) {
        bytes.push_back('\0');
        file = fmemopen(bytes.data(), text.size(), "r");
        if (!file) fail("cannot open the input as a stream");
    }
    ~InputStream() { std::fclose(file); }
    InputStream(const InputStream &) = delete;
    InputStream &operator=(const InputStream &) = delete;
};

struct Outcome {
    bool accepted = false;
    Matrix matrix;
    std::string message;
};

bool sameValues(const Matrix &a, const Matrix &b) {
    return a.rows == b.rows && a.columns == b.columns && a.values.size() == b.values.size() &&
           (a.values.empty() || std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(double)) == 0);
}

bool operator==(const Outcome &a, const Outcome &b) {
    if (a.accepted != b.accepted) return false;
    return a.accepted ? sameValues(a.matrix, b.matrix) : a.message == b.message;
}

Outcome readWith(const std::string &text, const ReadLimits &limits) {
    InputStream in(text);
    Outcome outcome;
    try {
        outcome.matrix = readPopulation(in.file, "standard input", limits);
        outcome.accepted = true;
    } catch (const Failure &failure) {
        outcome.message = failure.what();
    }
    return outcome;
}

// The format as calvorin-sort --help states it, read the plain way: lines
// split at "\r\n", '\n' or '\r', a line cut into runs of separators (blanks,
// commas and semicolons) and runs of anything else, each of those a value by
// strtod.
struct Expected {
    bool accepted = false;
    uint64_t badLine = 0;  // 0: refused for having no rows
    int64_t rows = 0;
    int64_t columns = 0;
    std::vector<double> rowMajor;
};

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == ',' || c == ';'; }

// False for a malformed line; appends its values otherwise (none for a line
// that is skipped).
bool readLine(std::string line, bool first, std::vector<double> &values) {
    if (first && line.compare(0, 3, "\xef\xbb\xbf") == 0) line.erase(0, 3);
    const size_t visible = line.find_first_not_of(" \t\v\f");
    if (visible == std::string::npos || line[visible] == '#') return true;
    // Decimal commas: a line may use one kind of separator mark, not both,
    // and may not put a comma between two values and only blanks between two
    // others.
    if (line.find(',') != std::string::npos && line.find(';') != std::string::npos) return false;
    bool commaBetween = false, blanksBetween = false;
    size_t i = 0;
    bool leading = true;
    while (i < line.size()) {
        size_t runEnd = i;
        int marks = 0;
        while (runEnd < line.size() && isSeparator(line[runEnd])) {
            marks += line[runEnd] == ',' || line[runEnd] == ';';
            ++runEnd;
        }
        const bool trailing = runEnd == line.size();
        // One mark between two values or after the last; none before the first.
        if (marks > (leading ? 0 : 1)) return false;
        if (trailing) break;
        if (!leading) {
            commaBetween |= line.find(',', i) < runEnd;
            blanksBetween |= marks == 0;
            if (commaBetween && blanksBetween) return false;
        }
        size_t tokenEnd = runEnd;
        while (tokenEnd < line.size() && !isSeparator(line[tokenEnd])) ++tokenEnd;
        const std::string token = line.substr(runEnd, tokenEnd - runEnd);
        char *parsed = nullptr;
        const double value = std::strtod(token.c_str(), &parsed);
        if (parsed != token.c_str() + token.size()) return false;  // also a NUL inside the token
        values.push_back(value);
        leading = false;
        i = tokenEnd;
    }
    return true;
}

Expected readExpected(const std::string &text) {
    Expected out;
    uint64_t line = 0;
    for (size_t start = 0; start < text.size();) {
        size_t lineEnd = text.find_first_of("\r\n", start);
        size_t stop = lineEnd == std::string::npos ? text.size() : lineEnd;
        ++line;
        std::vector<double> values;
        if (!readLine(text.substr(start, stop - start), line == 1, values)) {
            out.badLine = line;
            return out;
        }
        if (!values.empty()) {
            const int64_t count = static_cast<int64_t>(values.size());
            if (out.rows > 0 && count != out.columns) {
                out.badLine = line;
                return out;
            }
            out.columns = count;
            ++out.rows;
            out.rowMajor.insert(out.rowMajor.end(), values.begin(), values.end());
        }
        start = text.compare(stop, 2, "\r\n") == 0 ? stop + 2 : stop + 1;
    }
    out.accepted = out.rows > 0;
    return out;
}

// NaN's sign and payload are not part of the format; every other bit is.
bool sameValue(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void checkAgainstFormat(const Outcome &read, const Expected &expected) {
    if (read.accepted != expected.accepted)
        fail(read.accepted ? "accepted what the format refuses" : "refused what the format accepts",
             read.accepted ? "" : read.message);
    if (!read.accepted) {
        const std::string named = expected.badLine == 0 ? std::string("no rows in standard input")
                                                        : "line " + std::to_string(expected.badLine) + ": ";
        if (read.message.compare(0, named.size(), named) != 0) fail("the message names the wrong line", read.message);
        return;
    }
    const Matrix &m = read.matrix;
    if (m.rows != expected.rows || m.columns != expected.columns) fail("wrong number of rows or columns");
    for (int64_t r = 0; r < expected.rows; ++r)
        for (int64_t c = 0; c < expected.columns; ++c)
            if (!sameValue(m.values[static_cast<size_t>(c * expected.rows + r)],
                           expected.rowMajor[static_cast<size_t>(r * expected.columns + c)]))
                fail("a value differs from strtod's");
}

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string drain(char *buffer, size_t size) {
    std::string text(buffer ? buffer : "", buffer ? size : 0);
    std::free(buffer);
    return text;
}

ProgramRun runProgram(std::vector<std::string> words, const std::string &text) {
    InputStream in(text);
    char *outBuffer = nullptr, *errBuffer = nullptr;
    size_t outSize = 0, errSize = 0;
    std::FILE *out = open_memstream(&outBuffer, &outSize);
    std::FILE *err = open_memstream(&errBuffer, &errSize);
    if (!out || !err) fail("cannot open the output streams");
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ProgramRun run;
    run.status = runCalvorinSort(static_cast<int>(words.size()), argv.data(), in.file, out, err);
    std::fclose(out);
    std::fclose(err);
    run.out = drain(outBuffer, outSize);
    run.err = drain(errBuffer, errSize);
    return run;
}

// The output as documented, written here with printf rather than the
// program's own writer.
std::string format(const FrontTable &table, bool json) {
    std::string text = json ? "{\"fronts\": [" : "";
    char number[32];
    for (int32_t k = 0; k < table.frontCount; ++k) {
        if (json) text += k > 0 ? ", [" : "[";
        for (int32_t j = 0; j < table.frontSize[k]; ++j) {
            std::snprintf(number, sizeof number, "%s%d", j == 0 ? "" : json ? ", " : " ", table.fronts[k][j]);
            text += number;
        }
        text += json ? "]" : "\n";
    }
    std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(table.comparisonCount));
    text += json ? std::string("], \"comparisons\": ") + number : std::string("comparisons: ") + number + "\n";
    std::snprintf(number, sizeof number, "%d", table.frontCount);
    text += json ? std::string(", \"frontCount\": ") + number + "}\n" : std::string("fronts: ") + number + "\n";
    return text;
}

void checkProgram(const Outcome &read, const std::string &text) {
    std::string plain, json;
    if (read.accepted) {
        FrontTable table{};
        int32_t *order = nullptr;
        if (sortFronts(read.matrix.values.data(), read.matrix.rows, read.matrix.columns, &table, &order) != SORT_DONE)
            fail("sortFronts did not finish");
        plain = format(table, false);
        json = format(table, true);
        releaseSortResult(&table, order);
    }
    const std::vector<std::string> plainWords = {"calvorin-sort"};
    const std::vector<std::string> jsonWords = {"calvorin-sort", "--json", "-"};
    for (bool asJson : {false, true}) {
        const ProgramRun run = runProgram(asJson ? jsonWords : plainWords, text);
        if (!read.accepted) {
            if (run.status != 1) fail("refused input did not exit with status 1");
            if (!run.out.empty()) fail("refused input printed on standard output", run.out);
            if (run.err != "calvorin-sort: " + read.message + "\n") fail("unexpected message", run.err);
        } else {
            if (run.status != 0) fail("accepted input did not exit with status 0", run.err);
            if (!run.err.empty()) fail("accepted input printed on standard error", run.err);
            if (run.out != (asJson ? json : plain)) fail("printed fronts differ from sortFronts", run.out);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const Outcome read = readWith(text, ReadLimits());
    for (size_t chunk : {1, 2, 3, 7, 64}) {
        ReadLimits limits;
        limits.chunkBytes = chunk;
        if (!(readWith(text, limits) == read)) fail("the outcome depends on the read size");
    }

    const Expected expected = readExpected(text);
    checkAgainstFormat(read, expected);

    // Limits refuse what exceeds them and change nothing else.
    ReadLimits tight;
    tight.maxRows = 1 + static_cast<int64_t>(size % 5);
    tight.maxColumns = 1 + static_cast<int64_t>(size / 5 % 5);
    tight.chunkBytes = 3;
    const Outcome limited = readWith(text, tight);
    const bool fits = read.accepted && read.matrix.rows <= tight.maxRows && read.matrix.columns <= tight.maxColumns;
    if (limited.accepted != fits) fail(fits ? "refused within the limits" : "accepted beyond the limits");
    if (fits && !sameValues(limited.matrix, read.matrix)) fail("limits changed the values");

    checkProgram(read, text);
    return 0;
}
