// Test helpers: populations written row by row, and sort results as plain
// vectors that GoogleTest can compare and print.
#ifndef CALVORIN_TESTS_POPULATION_H
#define CALVORIN_TESTS_POPULATION_H

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calvorin.h"

// Objective values with one row per individual. Row r of column m sits at m * rows + r, so
// values.size() must stay rows * columns.
struct Population {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<double> values;  // column-major, as MATLAB holds it

    Population() = default;
    // Takes the table as it reads on the page and stores it by column: {{1, 2}, {3, 4}, {5, 6}}
    // becomes 1, 3, 5, 2, 4, 6. It needs at least one row, and every row must be as long as the
    // first, which sets the columns.
    Population(std::initializer_list<std::initializer_list<double>> table) {
        rows = static_cast<int32_t>(table.size());
        columns = static_cast<int32_t>(table.begin()->size());
        values.assign(static_cast<size_t>(rows) * columns, 0.0);
        int32_t r = 0;
        for (const auto &row : table) {
            int32_t m = 0;
            for (double v : row) values[static_cast<size_t>(m++) * rows + r] = v;
            ++r;
        }
    }
    // Both indexes are 0-based and unchecked. The cast comes before the product, so a large
    // population does not overflow 32 bits.
    double &at(int32_t r, int32_t m) { return values[static_cast<size_t>(m) * rows + r]; }
    double at(int32_t r, int32_t m) const { return values[static_cast<size_t>(m) * rows + r]; }
};

// All zeros, to be filled through at(). Unlike the table constructor it can make a population
// without rows.
inline Population blankPopulation(int32_t rows, int32_t columns) {
    Population p;
    p.rows = rows;
    p.columns = columns;
    p.values.assign(static_cast<size_t>(rows) * columns, 0.0);
    return p;
}

// A sort's result in vectors of its own, so it stays valid after the core's memory is released. As
// constructed, with no fronts and a count of 0, it also stands for a sort that failed.
struct Sorted {
    std::vector<std::vector<int32_t>> fronts;
    std::vector<int32_t> order;
    ComparisonCount comparisons = 0;
    int32_t frontCount = 0;
};

// Copies a finished sort into a Sorted and releases it.
inline Sorted takeResult(FrontTable &table, int32_t *order, int32_t rows) {
    // Everything is copied before the release at the end; after that the caller's table and order
    // must not be used again.
    Sorted out;
    for (int32_t k = 0; k < table.frontCount; ++k)
        out.fronts.emplace_back(table.fronts[k], table.fronts[k] + table.frontSize[k]);
    out.order.assign(order, order + rows);
    out.comparisons = table.comparisonCount;
    out.frontCount = table.frontCount;
    releaseSortResult(&table, order);
    return out;
}

// Any outcome but SORT_DONE gives an empty Sorted, so a test expecting fronts fails on the
// comparison instead of reading an unfinished table.
inline Sorted sortPopulation(const Population &p, ProbeMethod method = PROBE_FAST) {
    FrontTable table;
    int32_t *order = nullptr;
    if (sortFrontsWith(method, p.values.data(), p.rows, p.columns, &table, &order) != SORT_DONE) return Sorted();
    return takeResult(table, order, p.rows);
}

// One case of the shared table of hand-worked sorts (tests/data): the rows
// as written, for a program that reads text, and as a population.
struct HandWorkedSort {
    std::string name;
    std::string text;
    Population population;
    std::vector<std::vector<int32_t>> fronts;
    uint64_t comparisons = 0;
    int32_t frontCount = 0;
};

// Throws on anything it cannot read, naming the line, so that a slip in the
// table fails the tests rather than quietly dropping a case.
inline std::vector<HandWorkedSort> readHandWorkedSorts(const char *path) {
    // An example line opens a case and the lines below fill it. Rows gather in a separate list
    // until finish() turns them into a population, because the number of rows is known only once
    // the case ends.
    std::ifstream file(path);
    if (!file) throw std::runtime_error(std::string("cannot open ") + path);
    std::vector<HandWorkedSort> cases;
    std::vector<std::vector<double>> rows;
    bool haveCount = false, haveFrontCount = false;
    int lineNumber = 0;
    // Always throws, so the code after a call to it can rely on the condition having been met.
    auto fail = [&](const std::string &why) {
        throw std::runtime_error(std::string(path) + ":" + std::to_string(lineNumber) + ": " + why);
    };
    // Closes the case in progress: checks that it is complete, builds its population and resets
    // the shared rows and flags for the next. On the first example there is nothing to close and
    // it returns at once.
    auto finish = [&]() {
        if (cases.empty()) return;
        HandWorkedSort &last = cases.back();
        if (rows.empty() || last.fronts.empty() || !haveCount || !haveFrontCount)
            fail("'" + last.name + "' lacks its rows, fronts, comparisons or frontCount");
        last.population = blankPopulation(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t m = 0; m < rows[r].size(); ++m)
                last.population.at(static_cast<int32_t>(r), static_cast<int32_t>(m)) = rows[r][m];
        rows.clear();
        haveCount = haveFrontCount = false;
    };
    std::string line;
    while (std::getline(file, line)) {
        ++lineNumber;
        // Drops the carriage return that a file with Windows line ends leaves, which would
        // otherwise stay in the example's name and the row text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        const size_t space = line.find(' ');
        const std::string keyword = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (keyword == "example") {
            finish();
            cases.emplace_back();
            cases.back().name = rest;
            continue;
        }
        if (cases.empty()) fail("'" + keyword + "' before the first example");
        std::vector<double> values;
        std::istringstream tokens(rest);
        for (std::string token; tokens >> token;) {
            char *end = nullptr;
            values.push_back(std::strtod(token.c_str(), &end));
            // strtod stops at the first character it cannot use, so "1.5x" leaves end on the x and
            // is refused. Words such as inf and nan are read as numbers.
            if (*end != '\0') fail("not a number: '" + token + "'");
        }
        if (values.empty()) fail("'" + keyword + "' without values");
        HandWorkedSort &current = cases.back();
        auto whole = [&](double v) {
            // The range is tested before the cast, which is undefined for a double that does not
            // fit. NaN fails the first comparison, 2.5 differs from its cast value 2, and the
            // upper bound is 2 to the power 53, up to which a double holds every whole number.
            if (!(v >= 0 && v <= 9007199254740992.0 && v == static_cast<double>(static_cast<uint64_t>(v))))
                fail("not a count: " + rest);
            return static_cast<uint64_t>(v);
        };
        if (keyword == "row") {
            // The first row of a case sets the length for the others, which finish() relies on
            // when it sizes the population from rows[0].
            if (!rows.empty() && values.size() != rows[0].size()) fail("rows of different lengths");
            rows.push_back(values);
            current.text += rest + "\n";
        } else if (keyword == "front") {
            // Each front line adds the next front, so their order in the file is their rank.
            current.fronts.emplace_back();
            for (double v : values) current.fronts.back().push_back(static_cast<int32_t>(whole(v)));
        } else if (keyword == "comparisons" && values.size() == 1) {
            current.comparisons = whole(values[0]);
            haveCount = true;
        } else if (keyword == "frontCount" && values.size() == 1) {
            current.frontCount = static_cast<int32_t>(whole(values[0]));
            haveFrontCount = true;
        } else {
            fail("cannot read '" + line + "'");
        }
    }
    // The last case has no example line after it to close it.
    finish();
    if (cases.empty()) fail("no examples");
    return cases;
}

#endif
