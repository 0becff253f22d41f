// The tests' populations and sort results: populations written row by row,
// and results as plain vectors that GoogleTest (and a fuzzer) can compare and
// print. For the core's and calvorin-sort's tests and the fuzzers alike.
#ifndef CALVORIN_TESTS_POPULATION_H
#define CALVORIN_TESTS_POPULATION_H

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "internal.h"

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

inline bool holdsNaN(const Population &p) {
    for (double v : p.values)
        if (std::isnan(v)) return true;
    return false;
}

struct Sorted {
    std::vector<std::vector<int32_t>> fronts;
    std::vector<int32_t> order;
    ComparisonCount comparisons = 0;
    int32_t frontCount = 0;
};

inline bool operator==(const Sorted &a, const Sorted &b) {
    return a.fronts == b.fronts && a.order == b.order && a.comparisons == b.comparisons && a.frontCount == b.frontCount;
}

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

// Through sortFrontsWith; an empty Sorted when the sort does not finish.
inline Sorted sortPopulation(const Population &p, ProbeMethod method = PROBE_FAST) {
    FrontTable table;
    int32_t *order = nullptr;
    if (sortFrontsWith(method, p.values.data(), p.rows, p.columns, &table, &order) != SORT_DONE) return Sorted();
    return takeResult(table, order, p.rows);
}

// With the front search chosen too, whatever M is; false when the sort does
// not finish.
inline bool sortUsing(const Population &p, ProbeMethod method, PlaceCandidate place, Sorted *sorted) {
    FrontTable table{};
    int32_t *order = nullptr;
    if (calvorinSortFrontsUsing(method, place, p.values.data(), p.rows, p.columns, &table, &order) != SORT_DONE)
        return false;
    *sorted = takeResult(table, order, p.rows);
    return true;
}

// Whether row a dominates row b (both 1-based), by the definition: no
// objective worse and one better, by ordered comparison.
inline bool dominates(const Population &p, int32_t a, int32_t b) {
    bool better = false;
    for (int32_t m = 0; m < p.columns; ++m) {
        if (p.at(a - 1, m) > p.at(b - 1, m)) return false;
        if (p.at(a - 1, m) < p.at(b - 1, m)) better = true;
    }
    return better;
}

// Each row's front by the definition, sharing nothing with the core: front 0
// the rows no row dominates, front k the rows whose dominators all stand in
// fronts before k. By peeling, with every pair compared once; frontOf[r - 1]
// for row r.
inline std::vector<int32_t> definitionFronts(const Population &p) {
    const int32_t n = p.rows;
    std::vector<std::vector<int32_t>> beaten(n);
    std::vector<int32_t> dominators(n, 0);
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b)
            if (a != b && dominates(p, a + 1, b + 1)) {
                beaten[a].push_back(b);
                ++dominators[b];
            }
    std::vector<int32_t> frontOf(n, -1);
    std::vector<int32_t> current;
    for (int32_t r = 0; r < n; ++r)
        if (dominators[r] == 0) current.push_back(r);
    for (int32_t k = 0; !current.empty(); ++k) {
        std::vector<int32_t> next;
        for (int32_t a : current) {
            frontOf[a] = k;
            for (int32_t b : beaten[a])
                if (--dominators[b] == 0) next.push_back(b);
        }
        current.swap(next);
    }
    return frontOf;
}

#endif
