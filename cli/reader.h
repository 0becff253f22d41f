// Reads a population written as text: one row per line, values separated by
// blanks, a comma or a semicolon.
#ifndef CALVORIN_CLI_READER_H
#define CALVORIN_CLI_READER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "failure.h"

struct Matrix {
    std::vector<double> values;  // column-major, as sortFronts takes it
    int32_t rows = 0;
    int32_t columns = 0;
};

struct ReadLimits {
    int64_t maxRows = INT32_MAX;
    int64_t maxColumns = INT32_MAX;
    size_t chunkBytes = size_t(1) << 20;  // the first read; grows for longer lines
    bool skipHeader = false;              // the first line that is not blank or a comment is no row
};

// Reads `in` to its end. Throws Failure naming the line for malformed text,
// too many rows or columns, or memory running out; naming `source` (e.g.
// "standard input") for a read error or an input without rows.
Matrix readPopulation(std::FILE *in, const std::string &source, const ReadLimits &limits = ReadLimits());

#endif
