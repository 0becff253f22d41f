// Test helpers: populations written row by row, and sort results as plain
// vectors that GoogleTest can compare and print.
#ifndef CALVORIN_TESTS_POPULATION_H
#define CALVORIN_TESTS_POPULATION_H

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "calvorin.h"

struct Population {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<double> values;  // column-major, as MATLAB holds it

    Population() = default;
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
    double &at(int32_t r, int32_t m) { return values[static_cast<size_t>(m) * rows + r]; }
    double at(int32_t r, int32_t m) const { return values[static_cast<size_t>(m) * rows + r]; }
};

inline Population blankPopulation(int32_t rows, int32_t columns) {
    Population p;
    p.rows = rows;
    p.columns = columns;
    p.values.assign(static_cast<size_t>(rows) * columns, 0.0);
    return p;
}

struct Sorted {
    std::vector<std::vector<int32_t>> fronts;
    std::vector<int32_t> order;
    ComparisonCount comparisons = 0;
    int32_t frontCount = 0;
};

// Copies a finished sort into a Sorted and releases it.
inline Sorted takeResult(FrontTable &table, int32_t *order, int32_t rows) {
    Sorted out;
    for (int32_t k = 0; k < table.frontCount; ++k)
        out.fronts.emplace_back(table.fronts[k], table.fronts[k] + table.frontSize[k]);
    out.order.assign(order, order + rows);
    out.comparisons = table.comparisonCount;
    out.frontCount = table.frontCount;
    releaseSortResult(&table, order);
    return out;
}

inline Sorted sortPopulation(const Population &p, ProbeMethod method = PROBE_FAST) {
    FrontTable table;
    int32_t *order = nullptr;
    if (sortFrontsWith(method, p.values.data(), p.rows, p.columns, &table, &order) != SORT_DONE) return Sorted();
    return takeResult(table, order, p.rows);
}

#endif
