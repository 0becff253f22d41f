// The shared table of hand-worked sorts (tests/data/worked_examples.txt),
// read as the core's and calvorin-sort's tests take it.
#ifndef CALVORIN_TESTS_WORKED_EXAMPLES_H
#define CALVORIN_TESTS_WORKED_EXAMPLES_H

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "population.h"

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
    std::ifstream file(path);
    if (!file) throw std::runtime_error(std::string("cannot open ") + path);
    std::vector<HandWorkedSort> cases;
    std::vector<std::vector<double>> rows;
    bool haveCount = false, haveFrontCount = false;
    int lineNumber = 0;
    auto fail = [&](const std::string &why) {
        throw std::runtime_error(std::string(path) + ":" + std::to_string(lineNumber) + ": " + why);
    };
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
            if (*end != '\0') fail("not a number: '" + token + "'");
        }
        if (values.empty()) fail("'" + keyword + "' without values");
        HandWorkedSort &current = cases.back();
        auto whole = [&](double v) {
            if (!(v >= 0 && v <= 9007199254740992.0 && v == static_cast<double>(static_cast<uint64_t>(v))))
                fail("not a count: " + rest);
            return static_cast<uint64_t>(v);
        };
        if (keyword == "row") {
            if (!rows.empty() && values.size() != rows[0].size()) fail("rows of different lengths");
            rows.push_back(values);
            current.text += rest + "\n";
        } else if (keyword == "front") {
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
    finish();
    if (cases.empty()) fail("no examples");
    return cases;
}

#endif
