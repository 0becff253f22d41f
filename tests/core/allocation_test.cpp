// Every allocation of a sort may fail: the sort must then report it and
// leave nothing allocated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "failing_memory.h"
#include "population.h"
#include "selection.h"
#include "skyline.h"

namespace {

struct Case {
    const char *name;
    Population population;
    ProbeMethod method;
};

Population randomPopulation(int32_t rows, int32_t columns, uint32_t seed) {
    std::mt19937 random(seed);
    Population p = blankPopulation(rows, columns);
    for (double &v : p.values) v = static_cast<double>(random() % 5);
    return p;
}

// One front of rows (r, -r, 0, ...): with four objectives its index fills
// and merges trees; with three each newcomer matches every older member, so
// its skyline holds one.
Population oneFront(int32_t rows, int32_t columns) {
    Population p = blankPopulation(rows, columns);
    for (int32_t r = 0; r < rows; ++r) {
        p.at(r, 0) = r;
        p.at(r, 1) = -r;
    }
    return p;
}

// One front of rows (r, r, -r, ...), in which no newer member is as good as an
// older one in objectives 1 and 2: with three objectives its skyline outgrows
// its limit and hands its members to the trees.
Population risingFront(int32_t rows, int32_t columns) {
    Population p = blankPopulation(rows, columns);
    for (int32_t r = 0; r < rows; ++r) {
        p.at(r, 0) = r;
        p.at(r, 1) = r;
        p.at(r, 2) = -r;
    }
    return p;
}

// Continuous values: with one or two objectives, many fronts whose newest
// members' keys grow the ladder and its table of probes.
Population continuous(int32_t rows, int32_t columns, uint32_t seed) {
    std::mt19937 random(seed);
    Population p = blankPopulation(rows, columns);
    for (double &v : p.values) v = std::uniform_real_distribution<>(0, 1)(random);
    return p;
}

// Continuous values with NaN in some first objectives: the presort leaves rows
// out of order there, and the fast probe searches every objective.
Population withNaN(int32_t rows, int32_t columns, uint32_t seed) {
    std::mt19937 random(seed);
    Population p = blankPopulation(rows, columns);
    for (double &v : p.values) v = std::uniform_real_distribution<>(0, 1)(random);
    for (int32_t r = 3; r < rows; r += 10) p.at(r, 0) = std::nan("");
    return p;
}

TEST(AllocationFailure, EveryFailingAllocationIsReportedAndNothingLeaks) {
    const Case cases[] = {
        {"binary search, fast", randomPopulation(40, 3, 1), PROBE_FAST},
        {"binary search, two objectives", randomPopulation(40, 2, 2), PROBE_FAST},
        {"sequential search, fast", randomPopulation(40, 5, 3), PROBE_FAST},
        {"sequential search, reference", randomPopulation(40, 4, 4), PROBE_REFERENCE},
        {"one large front, three objectives", oneFront(300, 3), PROBE_FAST},
        {"one large front, four objectives", oneFront(300, 4), PROBE_FAST},
        {"a skyline outgrown, three objectives", risingFront(kSkylineMost + 100, 3), PROBE_FAST},
        {"two objectives, many fronts", continuous(600, 2, 8), PROBE_FAST},
        {"one objective", continuous(100, 1, 9), PROBE_FAST},
        {"NaN, binary search", withNaN(300, 3, 5), PROBE_FAST},
        {"NaN, sequential search", withNaN(300, 5, 6), PROBE_FAST},
        {"NaN, one objective", withNaN(300, 1, 7), PROBE_FAST},
        {"chain", Population{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}}, PROBE_FAST},
        {"single row", Population{{1, 2, 3}}, PROBE_FAST},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        failAllocationAfter(-1);
        Sorted expected = sortPopulation(c.population, c.method);
        const int64_t total = allocationsMade();
        ASSERT_GT(total, 0);
        ASSERT_EQ(liveBlocks(), 0);
        for (int64_t k = 0; k < total; ++k) {
            failAllocationAfter(k);
            FrontTable table;
            int32_t *order = reinterpret_cast<int32_t *>(1);
            SortOutcome outcome = sortFrontsWith(c.method, c.population.values.data(), c.population.rows,
                                                 c.population.columns, &table, &order);
            EXPECT_EQ(outcome, SORT_OUT_OF_MEMORY) << "allocation " << k;
            EXPECT_EQ(order, nullptr);
            EXPECT_EQ(table.fronts, nullptr);
            EXPECT_EQ(liveBlocks(), 0) << "allocation " << k;
        }
        failAllocationAfter(-1);
        EXPECT_EQ(sortPopulation(c.population, c.method).fronts, expected.fronts);
    }
}

// Every allocation of a selection may fail too: calvorinSelect (with and
// without constraints) and calvorinCrowding report it and leave nothing.
TEST(AllocationFailure, SelectionReportsEveryFailureAndNothingLeaks) {
    const Population mixed = randomPopulation(60, 3, 10);
    Population violation = blankPopulation(60, 2);
    for (int32_t r = 0; r < 60; ++r) violation.at(r, r % 2) = r % 3 == 0 ? 0 : r % 5;
    const Population allInfeasible = continuous(60, 1, 11);
    const Population allFeasible = blankPopulation(60, 1);
    const struct {
        const char *name;
        const Population *population;
        const Population *violation;
        int32_t survivors;
    } cases[] = {
        {"a cut front", &mixed, nullptr, 25},
        {"whole fronts only", &mixed, nullptr, 60},
        {"none", &mixed, nullptr, 0},
        {"constrained, a cut front", &mixed, &violation, 25},
        {"constrained, none feasible", &mixed, &allInfeasible, 30},
        {"constrained, all feasible", &mixed, &allFeasible, 30},
    };
    std::vector<int32_t> chosen(60), rank(60);
    std::vector<double> distance(60);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Population &p = *c.population;
        const double *v = c.violation != nullptr ? c.violation->values.data() : nullptr;
        const int32_t vColumns = c.violation != nullptr ? c.violation->columns : 0;
        const auto run = [&] {
            return calvorinSelect(p.values.data(), p.rows, p.columns, v, vColumns, c.survivors, chosen.data(),
                                  rank.data(), distance.data());
        };
        failAllocationAfter(-1);
        ASSERT_EQ(run(), SELECT_DONE);
        const std::vector<int32_t> expected = chosen;
        const int64_t total = allocationsMade();
        ASSERT_EQ(liveBlocks(), 0);
        for (int64_t k = 0; k < total; ++k) {
            failAllocationAfter(k);
            EXPECT_EQ(run(), SELECT_OUT_OF_MEMORY) << "allocation " << k;
            EXPECT_EQ(liveBlocks(), 0) << "allocation " << k;
        }
        failAllocationAfter(-1);
        ASSERT_EQ(run(), SELECT_DONE);
        EXPECT_EQ(chosen, expected);
    }
    // calvorinCrowding, from the ranks just found.
    failAllocationAfter(-1);
    const int32_t frontCount = *std::max_element(rank.begin(), rank.end());
    std::vector<double> again(60);
    ASSERT_TRUE(calvorinCrowding(mixed.values.data(), 60, 3, rank.data(), frontCount, again.data()));
    EXPECT_EQ(again, distance);
    const int64_t total = allocationsMade();
    ASSERT_GT(total, 0);
    for (int64_t k = 0; k < total; ++k) {
        failAllocationAfter(k);
        EXPECT_FALSE(calvorinCrowding(mixed.values.data(), 60, 3, rank.data(), frontCount, again.data()));
        EXPECT_EQ(liveBlocks(), 0) << "allocation " << k;
    }
    failAllocationAfter(-1);
}

}  // namespace

// Input without a first solution is refused before anything is allocated,
// and apart from running out of memory.
TEST(BadInput, IsRefusedBeforeAnyAllocation) {
    const double values[] = {1, 2, 3};
    struct {
        const char *name;
        const double *values;
        int32_t rows;
        int32_t columns;
    } const cases[] = {
        {"no rows", values, 0, 3},      {"no columns", values, 3, 0},         {"negative rows", values, -1, 1},
        {"negative columns", values, 1, -5}, {"no values", nullptr, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        failAllocationAfter(-1);
        FrontTable table;
        table.frontCount = 7;
        int32_t *order = reinterpret_cast<int32_t *>(1);
        EXPECT_EQ(sortFronts(c.values, c.rows, c.columns, &table, &order), SORT_BAD_INPUT);
        EXPECT_EQ(order, nullptr);
        EXPECT_EQ(table.fronts, nullptr);
        EXPECT_EQ(table.frontCount, 0);
        EXPECT_EQ(allocationsMade(), 0);
    }
}
