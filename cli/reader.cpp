#include "reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

namespace {

// A lone '\r' ends a line, as '\n' and "\r\n" do, so no line holds either.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool isSeparator(char c) { return c == ',' || c == ';'; }

bool endsValue(const char *p, const char *end) { return p == end || isBlank(*p) || isSeparator(*p); }

const char *skipBlanks(const char *p, const char *end) {
    while (p != end && isBlank(*p)) ++p;
    return p;
}

// Editors on Windows often start UTF-8 text with one.
const char *skipByteOrderMark(const char *p, const char *end) {
    return end - p >= 3 && std::memcmp(p, "\xef\xbb\xbf", 3) == 0 ? p + 3 : p;
}

const char *valueEnd(const char *p, const char *end) {
    while (!endsValue(p, end)) ++p;
    return p;
}

// The token as the user should see it, cut short so that a runaway line
// cannot flood the terminal.
std::string quoted(const char *begin, const char *end) {
    const ptrdiff_t shown = 40;
    if (end - begin <= shown) return "'" + printable(begin, end) + "'";
    return "'" + printable(begin, begin + shown) + "...'";
}

struct RowReader {
    const ReadLimits &limits;
    std::vector<double> values;  // row-major while reading
    int64_t rows = 0;
    int64_t columns = 0;         // 0 until the first row is read
    uint64_t line = 0;
    bool headerSkipped = false;

    [[noreturn]] void fail(const std::string &what) const {
        throw Failure("line " + std::to_string(line) + ": " + what);
    }

    // strtod for what from_chars leaves alone (hexadecimal, values out of
    // range) and to reject the rest. `opensInput`: the first value of the
    // first row, where a CSV file's column names stand.
    double parseSlowly(const char *&p, const char *end, bool opensInput) const {
        const char *stop = valueEnd(p, end);
        std::string token(p, stop);
        char *parsed = nullptr;
        double value = std::strtod(token.c_str(), &parsed);
        if (token.empty() || parsed != token.c_str() + token.size()) {
            // CSV files often open with a line of column names.
            const char *hint = opensInput && !limits.skipHeader ? " (if this line is a header, --header skips it)" : "";
            fail("not a number: " + quoted(p, stop) + hint);
        }
        p = stop;
        return value;
    }

    // from_chars is correctly rounded and much faster than strtod, but takes
    // no leading '+'.
    double parseValue(const char *&p, const char *end, bool opensInput) const {
        const char *from = p;
        if (*from == '+' && end - from > 1 && from[1] != '+' && from[1] != '-') ++from;
        double value;
        std::from_chars_result result = std::from_chars(from, end, value);
        if (result.ec == std::errc() && endsValue(result.ptr, end)) {
            p = result.ptr;
            return value;
        }
        return parseSlowly(p, end, opensInput);
    }

    // Reads the values of one row from p, the first non-blank character. One
    // separator may follow the last value: reference fronts are often written
    // that way. A decimal-comma export writes 1.5 and 2.3 as "1,5;2,3", or as
    // "1,5 2,3" when set to separate by blanks, neither of which may become
    // four values: a line may not join ',' with ';', nor ',' between two
    // values with blanks alone between two others.
    int64_t parseValues(const char *p, const char *end) {
        int64_t count = 0;
        char separator = 0;     // the one this line uses, once seen
        bool blankGap = false;  // two values with only blanks between them
        for (;;) {
            if (isSeparator(*p)) fail("missing value");
            if (count == limits.maxColumns) fail("more than " + std::to_string(limits.maxColumns) + " values in a row");
            values.push_back(parseValue(p, end, rows == 0 && count == 0));
            ++count;
            p = skipBlanks(p, end);
            if (p == end) return count;
            if (isSeparator(*p)) {
                if (separator != 0 && *p != separator) failDecimalComma();
                separator = *p;
                p = skipBlanks(p + 1, end);
                if (p == end) return count;
                if (blankGap && separator == ',') failDecimalComma();
            } else {
                if (separator == ',') failDecimalComma();
                blankGap = true;
            }
        }
    }

    [[noreturn]] void failDecimalComma() const {
        fail(
            "',' and ';', or ',' and blank-separated values, on one line: decimal commas are not read "
            "(export with a decimal point)");
    }

    // [begin, end) is one line without its line end.
    void parseLine(const char *begin, const char *end) {
        ++line;
        if (line == 1) begin = skipByteOrderMark(begin, end);
        const char *p = skipBlanks(begin, end);
        if (p == end || *p == '#') return;
        if (limits.skipHeader && !headerSkipped) {
            headerSkipped = true;
            return;
        }
        if (rows == limits.maxRows) fail("more than " + std::to_string(limits.maxRows) + " rows");
        int64_t count = parseValues(p, end);
        if (columns == 0) {
            columns = count;
        } else if (count != columns) {
            fail("expected " + std::to_string(columns) + " values, found " + std::to_string(count));
        }
        ++rows;
    }

    void parseLineGuarded(const char *begin, const char *end) {
        try {
            parseLine(begin, end);
        } catch (const std::bad_alloc &) {
            fail("the population does not fit in memory");
        }
    }
};

// The first c in [from, stop), or stop.
char *find(char *from, char *stop, char c) {
    char *found = static_cast<char *>(std::memchr(from, c, static_cast<size_t>(stop - from)));
    return found != nullptr ? found : stop;
}

// Parses every complete line of start[0, held) and moves the unfinished rest
// to the front. A line ends at '\n', "\r\n" or a lone '\r' (old Mac text,
// which spreadsheets still write); `scanned` bytes at the front are known to
// hold no line end. `afterCr` says that the last line ended at a '\r' that
// closed the buffer, so that a '\n' opening the next read belongs to it.
size_t parseCompleteLines(RowReader &reader, char *start, size_t held, size_t scanned, bool &afterCr) {
    char *stop = start + held;
    char *line = start;
    if (afterCr && line != stop) {
        afterCr = false;
        if (*line == '\n') ++line;
    }
    char *search = std::max(start + scanned, line);
    // The next '\n' and the next '\r' are each kept until passed, so that text
    // with only one kind of line end is searched once for the other, not once
    // for every line.
    char *lf = nullptr;
    char *cr = nullptr;
    for (;;) {
        if (lf == nullptr || lf < search) lf = find(search, stop, '\n');
        if (cr == nullptr || cr < search) cr = find(search, stop, '\r');
        char *lineEnd = std::min(lf, cr);
        if (lineEnd == stop) break;
        reader.parseLineGuarded(line, lineEnd);
        char *next = lineEnd + 1;
        if (*lineEnd == '\r') {
            if (next == stop) {
                afterCr = true;
            } else if (*next == '\n') {
                ++next;
            }
        }
        line = search = next;
    }
    size_t rest = static_cast<size_t>(stop - line);
    std::memmove(start, line, rest);
    return rest;
}

// Not zero-filled, so that a short input touches only the page it is read
// into.
struct ReadBuffer {
    std::unique_ptr<char[]> bytes;
    size_t size;

    explicit ReadBuffer(size_t initial) : bytes(new char[initial]), size(initial) {}
    void grow() {
        std::unique_ptr<char[]> larger(new char[size * 2]);
        std::memcpy(larger.get(), bytes.get(), size);
        bytes = std::move(larger);
        size *= 2;
    }
};

void readLines(std::FILE *in, const std::string &source, RowReader &reader, size_t chunkBytes) {
    ReadBuffer buffer(std::max<size_t>(chunkBytes, 1));
    size_t held = 0;
    bool afterCr = false;
    for (;;) {
        if (held == buffer.size) buffer.grow();
        size_t wanted = buffer.size - held;
        size_t got = std::fread(buffer.bytes.get() + held, 1, wanted, in);
        int readError = errno;
        if (got < wanted && std::ferror(in)) throw Failure("cannot read " + source + ": " + std::strerror(readError));
        size_t scanned = held;
        held = parseCompleteLines(reader, buffer.bytes.get(), held + got, scanned, afterCr);
        if (got < wanted) break;
    }
    if (held > 0) reader.parseLineGuarded(buffer.bytes.get(), buffer.bytes.get() + held);
}

// Blocks of rows by blocks of columns, so that neither side strides far.
std::vector<double> toColumnMajor(std::vector<double> rowMajor, size_t rows, size_t columns) {
    if (columns == 1) return rowMajor;
    std::vector<double> out(rows * columns);
    const size_t tile = 32;
    for (size_t r0 = 0; r0 < rows; r0 += tile) {
        size_t r1 = std::min(rows, r0 + tile);
        for (size_t m0 = 0; m0 < columns; m0 += tile) {
            size_t m1 = std::min(columns, m0 + tile);
            for (size_t r = r0; r < r1; ++r)
                for (size_t m = m0; m < m1; ++m) out[m * rows + r] = rowMajor[r * columns + m];
        }
    }
    return out;
}

}  // namespace

Matrix readPopulation(std::FILE *in, const std::string &source, const ReadLimits &limits) {
    RowReader reader{limits, {}, 0, 0, 0, false};
    readLines(in, source, reader, limits.chunkBytes);
    if (reader.rows == 0) throw Failure("no rows in " + source);
    Matrix matrix;
    matrix.rows = static_cast<int32_t>(reader.rows);
    matrix.columns = static_cast<int32_t>(reader.columns);
    try {
        matrix.values = toColumnMajor(std::move(reader.values), static_cast<size_t>(reader.rows),
                                      static_cast<size_t>(reader.columns));
    } catch (const std::bad_alloc &) {
        throw Failure("the population does not fit in memory");
    }
    return matrix;
}
