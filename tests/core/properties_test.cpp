// Properties that must hold for every population: the fronts match the
// definition of Pareto fronts, both front searches agree, and each probe under
// each search gives exactly the oracle's fronts, member order and count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "expect_oracle.h"
#include "population.h"

namespace {

enum Strategy { SEQUENTIAL, BINARY };

// Runs one strategy whatever M is.
Sorted sortWith(const Population &p, Strategy strategy, ProbeMethod method) {
    Sorted sorted;
    EXPECT_TRUE(sortUsing(p, method, strategy == SEQUENTIAL ? placeSequential : placeBinary, &sorted));
    return sorted;
}

OracleSearch searchOf(Strategy strategy) { return strategy == SEQUENTIAL ? ORACLE_SEQUENTIAL : ORACLE_BINARY; }

// Both probes under the strategy, against the oracle; the fast probe's result.
Sorted expectBothProbesMatchOracle(const Population &p, Strategy strategy) {
    Sorted fast = sortWith(p, strategy, PROBE_FAST);
    expectMatchesOracle(p, fast, searchOf(strategy));
    expectMatchesOracle(p, sortWith(p, strategy, PROBE_REFERENCE), searchOf(strategy));
    return fast;
}

// Front k holds exactly the rows that no row outside fronts 0 ... k - 1
// dominates; each row stands in one front, in the order of the presort. Stops
// at the first fault: one wrong front can break thousands of pairs.
void expectParetoFronts(const Population &p, const Sorted &sorted) {
    std::vector<int32_t> frontOf(p.rows + 1, -1);
    std::vector<int32_t> rank(p.rows + 1, 0);
    for (int32_t i = 0; i < p.rows; ++i) rank[sorted.order[i]] = i;
    for (int32_t k = 0; k < sorted.frontCount; ++k) {
        ASSERT_FALSE(sorted.fronts[k].empty());
        for (size_t j = 0; j < sorted.fronts[k].size(); ++j) {
            int32_t r = sorted.fronts[k][j];
            ASSERT_EQ(frontOf[r], -1) << "row " << r << " placed twice";
            frontOf[r] = k;
            if (j > 0) {
                ASSERT_LT(rank[sorted.fronts[k][j - 1]], rank[r]) << "front " << k;
            }
        }
    }
    for (int32_t r = 1; r <= p.rows; ++r) ASSERT_NE(frontOf[r], -1) << "row " << r << " not placed";
    for (int32_t c = 1; c <= p.rows; ++c) {
        bool dominatedByPrevious = frontOf[c] == 0;
        for (int32_t q = 1; q <= p.rows; ++q) {
            if (!dominates(p, q, c)) continue;
            ASSERT_LT(frontOf[q], frontOf[c]) << "row " << q << " dominates row " << c;
            if (frontOf[q] == frontOf[c] - 1) dominatedByPrevious = true;
        }
        ASSERT_TRUE(dominatedByPrevious) << "row " << c << " in front " << frontOf[c];
    }
}

Population randomPopulation(std::mt19937 &random, int32_t rows, int32_t columns, int32_t distinct) {
    Population p = blankPopulation(rows, columns);
    for (double &v : p.values) v = static_cast<double>(random() % distinct);
    // Repeat some rows outright, as populations of an optimiser do.
    for (int32_t r = 1; r < rows; ++r) {
        if (random() % 4 != 0) continue;
        int32_t from = static_cast<int32_t>(random() % r);
        for (int32_t m = 0; m < columns; ++m) p.at(r, m) = p.at(from, m);
    }
    return p;
}

TEST(Properties, RandomPopulationsGiveParetoFrontsAndTheOraclesResultUnderEveryStrategyAndProbe) {
    std::mt19937 random(20261222);
    for (int32_t trial = 0; trial < 120; ++trial) {
        int32_t rows = 1 + static_cast<int32_t>(random() % 200);
        int32_t columns = 1 + static_cast<int32_t>(random() % 6);
        int32_t distinct = 2 + static_cast<int32_t>(random() % 6);
        Population p = randomPopulation(random, rows, columns, distinct);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(rows) + " x " + std::to_string(columns));
        Sorted sequential = expectBothProbesMatchOracle(p, SEQUENTIAL);
        Sorted binary = expectBothProbesMatchOracle(p, BINARY);
        expectParetoFronts(p, sequential);
        EXPECT_EQ(sequential.fronts, binary.fronts);
        FrontTable table;
        int32_t *order = nullptr;
        ASSERT_EQ(sortFronts(p.values.data(), p.rows, p.columns, &table, &order), SORT_DONE);
        expectMatchesOracle(p, takeResult(table, order, p.rows));
    }
}

Population generated(int32_t rows, int32_t columns, double (*value)(int32_t r, int32_t m, std::mt19937 &)) {
    std::mt19937 random(static_cast<uint32_t>(rows * 31 + columns));
    Population p = blankPopulation(rows, columns);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t m = 0; m < columns; ++m) p.at(r, m) = value(r, m, random);
    return p;
}

// Shapes that stress the indexes: trees filled and merged, boxes that hold
// every point or none, ties in every coordinate. Both probes are held to the
// oracle, and the fronts to the definition too: up to a few hundred rows for
// every shape, and at every size with three objectives; the quadratic check on
// every large case would be slow.
TEST(Properties, BothProbesMatchTheOracleOnAdversarialPopulations) {
    struct Shape {
        const char *name;
        double (*value)(int32_t r, int32_t m, std::mt19937 &random);
    };
    const Shape shapes[] = {
        {"uniform", [](int32_t, int32_t, std::mt19937 &g) { return std::uniform_real_distribution<>(0, 1)(g); }},
        {"few values", [](int32_t, int32_t, std::mt19937 &g) { return static_cast<double>(g() % 3); }},
        {"identical rows", [](int32_t, int32_t m, std::mt19937 &) { return static_cast<double>(m); }},
        {"single front", [](int32_t r, int32_t m, std::mt19937 &) { return m == 0   ? r
                                                                           : m == 1 ? -r
                                                                                    : 0.0; }},
        {"chain", [](int32_t r, int32_t, std::mt19937 &) { return static_cast<double>(r % 997); }},
        // No newer member as good as an older one in objectives 1 and 2: one
        // front whose skyline outgrows its limit.
        {"rising front", [](int32_t r, int32_t m, std::mt19937 &) { return m == 2 ? -r : m < 2 ? r : 0.0; }},
        {"plane",
         [](int32_t r, int32_t m, std::mt19937 &) {
             return m + 1 < 3 ? static_cast<double>((r * (m + 7)) % 101) : 100.0 - ((r * 7) % 101) - ((r * 8) % 101);
         }},
        {"layers",
         [](int32_t r, int32_t m, std::mt19937 &g) {
             return (r % 13) + 0.5 * std::uniform_real_distribution<>(0, 1)(g) * (m % 2 ? 1 : -1);
         }},
        {"blocks of duplicates",
         [](int32_t r, int32_t m, std::mt19937 &) { return static_cast<double>((r / 40 + m) % 5); }},
        // Neighbours that single precision cannot tell apart, and values
        // beyond its range, which the leaves' sketches turn into ties.
        {"finer than single precision",
         [](int32_t, int32_t, std::mt19937 &g) {
             const double values[] = {1.0, 1 + 0x1p-40, 1 + 0x1p-39, -1e300, 1e300, 3e-310, 5e-310, 0.0};
             return values[g() % 8];
         }},
        {"infinities and signed zeros",
         [](int32_t, int32_t, std::mt19937 &g) {
             const double values[] = {-HUGE_VAL, -0.0, 0.0, 1.0, HUGE_VAL};
             return values[g() % 5];
         }},
    };
    const int32_t sizes[] = {31, 33, 64, 100, 257, 1500};
    const int32_t checkedUpTo = 257;
    for (const Shape &shape : shapes) {
        for (int32_t columns : {2, 3, 4, 6, 10, 12}) {
            for (int32_t rows : sizes) {
                SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(rows) + " x " + std::to_string(columns));
                Population p = generated(rows, columns, shape.value);
                Sorted sequential = expectBothProbesMatchOracle(p, SEQUENTIAL);
                Sorted binary = expectBothProbesMatchOracle(p, BINARY);
                EXPECT_EQ(sequential.fronts, binary.fronts);
                if (rows <= checkedUpTo || columns == 3) expectParetoFronts(p, binary);
            }
        }
    }
}

// Every row placed exactly once, within N(N - 1)/2 comparisons: what must
// hold even where NaN makes the comparator and the probe inconsistent.
void expectEveryRowPlacedOnce(const Sorted &sorted, int32_t rows) {
    std::vector<int32_t> placed;
    for (const auto &front : sorted.fronts) {
        EXPECT_FALSE(front.empty());
        placed.insert(placed.end(), front.begin(), front.end());
    }
    std::sort(placed.begin(), placed.end());
    std::vector<int32_t> all(rows);
    for (int32_t r = 0; r < rows; ++r) all[r] = r + 1;
    EXPECT_EQ(placed, all);
    EXPECT_LE(static_cast<uint64_t>(sorted.comparisons), static_cast<uint64_t>(rows) * (rows - 1) / 2);
}

void expectOracleWithNaN(const Population &p) {
    for (Strategy strategy : {SEQUENTIAL, BINARY}) {
        SCOPED_TRACE(strategy == SEQUENTIAL ? "sequential" : "binary");
        Sorted sorted = expectBothProbesMatchOracle(p, strategy);
        expectEveryRowPlacedOnce(sorted, p.rows);
    }
}

// With NaN the fast probe searches every objective where the presort leaves
// rows out of order, holds NaN as never worse, and finds identical rows on the
// rows themselves; on the presort's order it must still give exactly what the
// probing rules give.
TEST(Properties, NaNPopulationsPlaceEveryRowOnceAsTheOracleDoes) {
    const double NaN = std::nan("");
    std::mt19937 random(5);
    for (int32_t trial = 0; trial < 150; ++trial) {
        int32_t rows = 1 + static_cast<int32_t>(random() % 400);
        int32_t columns = 1 + static_cast<int32_t>(random() % 6);
        Population p = blankPopulation(rows, columns);
        for (double &v : p.values) v = random() % 3 == 0 ? NaN : static_cast<double>(random() % 4);
        SCOPED_TRACE("trial " + std::to_string(trial));
        expectOracleWithNaN(p);
    }
    // Continuous values leave the presort out of order in the first objective
    // around a NaN there, few values make ties and identical rows, repeated
    // rows put identical newest members in fronts the sequential search skips,
    // and infinities stand where the index puts NaN. Sizes fill and merge the
    // fronts' trees.
    struct Density {
        const char *name;
        void (*apply)(Population &p, std::mt19937 &random);
    };
    const Density densities[] = {
        {"a third of the values",
         [](Population &p, std::mt19937 &g) {
             for (double &v : p.values)
                 if (g() % 3 == 0) v = std::nan("");
         }},
        {"one objective of every 37th row",
         [](Population &p, std::mt19937 &g) {
             for (int32_t r = 5; r < p.rows; r += 37) p.at(r, static_cast<int32_t>(g() % p.columns)) = std::nan("");
         }},
        {"one first objective", [](Population &p, std::mt19937 &) { p.at(17, 0) = std::nan(""); }},
    };
    struct Values {
        const char *name;
        double (*value)(std::mt19937 &random);
        bool repeated;
    };
    const Values valueSets[] = {
        {"continuous", [](std::mt19937 &g) { return std::uniform_real_distribution<>(0, 1)(g); }, false},
        {"few values", [](std::mt19937 &g) { return static_cast<double>(g() % 3); }, false},
        {"repeated rows", [](std::mt19937 &g) { return std::uniform_real_distribution<>(0, 1)(g); }, true},
        // A NaN the index holds as an infinity must not look identical to one.
        {"infinities",
         [](std::mt19937 &g) {
             const double values[] = {-HUGE_VAL, 0.0, 1.0, HUGE_VAL};
             return values[g() % 4];
         },
         false},
    };
    for (const Density &density : densities) {
        for (const Values &values : valueSets) {
            for (int32_t columns : {1, 2, 3, 4, 6, 10, 12}) {
                for (int32_t rows : {40, 300, 1500}) {
                    SCOPED_TRACE(std::string(density.name) + ", " + values.name + ", " + std::to_string(rows) +
                                 " x " + std::to_string(columns));
                    Population p = blankPopulation(rows, columns);
                    for (int32_t r = 0; r < rows; ++r) {
                        const int32_t from = values.repeated && r > 0 && random() % 3 == 0
                                                 ? static_cast<int32_t>(random() % r)
                                                 : -1;
                        for (int32_t m = 0; m < columns; ++m)
                            p.at(r, m) = from >= 0 ? p.at(from, m) : values.value(random);
                    }
                    density.apply(p, random);
                    expectOracleWithNaN(p);
                }
            }
        }
    }
}

}  // namespace
