// The lexicographic presort and its comparator.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "internal.h"
#include "population.h"

namespace {

const double NaN = std::nan("");

void usePopulation(const Population &p) {
    f = p.values.data();
    N = p.rows;
    M = p.columns;
}

std::vector<int32_t> presorted(const Population &p) {
    usePopulation(p);
    int32_t *order = presort();
    std::vector<int32_t> out(order, order + p.rows);
    releaseMemory(order);
    return out;
}

int compareRows(const Population &p, int32_t a, int32_t b) {
    usePopulation(p);
    return compare(&a, &b);
}

TEST(Presort, OrdersRowsLexicographicallyAndKeepsTiesInRowOrder) {
    EXPECT_EQ(presorted(Population{{4}}), std::vector<int32_t>({1}));
    EXPECT_EQ(presorted(Population{{3}, {1}, {2}}), std::vector<int32_t>({2, 3, 1}));
    EXPECT_EQ(presorted(Population{{2, 1}, {1, 3}, {1, 2}}), std::vector<int32_t>({3, 2, 1}));
    EXPECT_EQ(presorted(Population{{1, 2}, {0, 5}, {1, 2}, {0, 5}, {1, 2}}), std::vector<int32_t>({2, 4, 1, 3, 5}));
    EXPECT_EQ(presorted(Population{{0, 1}, {-0.0, 1}}), std::vector<int32_t>({1, 2}));
}

TEST(Compare, FollowsOrderedIeeeComparisonObjectiveByObjective) {
    Population p{{2, 1}, {1, 3}, {1, 2}, {NaN, 2}, {1, NaN}, {NaN, NaN}, {NaN, NaN}, {1, 3}};
    EXPECT_EQ(compareRows(p, 3, 2), -1);
    EXPECT_EQ(compareRows(p, 2, 1), -1);
    EXPECT_EQ(compareRows(p, 1, 2), 1);
    EXPECT_EQ(compareRows(p, 4, 2), -1);  // NaN does not decide; objective 1 does
    EXPECT_EQ(compareRows(p, 5, 3), 0);
    EXPECT_EQ(compareRows(p, 6, 7), 0);
    EXPECT_EQ(compareRows(p, 2, 8), 0);
    EXPECT_EQ(compareRows(p, 8, 2), 0);
}

// With NaN the comparator is not transitive; the presort must still end with
// a permutation of 1 ... N and touch nothing outside it (the sanitizer build
// checks the latter).
TEST(Presort, EndsWithAPermutationWhenNaNMakesTheOrderInconsistent) {
    std::mt19937 random(7);
    for (int32_t trial = 0; trial < 40; ++trial) {
        int32_t rows = 1 + static_cast<int32_t>(random() % 300);
        int32_t columns = 1 + static_cast<int32_t>(random() % 3);
        Population p = blankPopulation(rows, columns);
        for (double &v : p.values) v = random() % 3 == 0 ? NaN : static_cast<double>(random() % 4);
        std::vector<int32_t> order = presorted(p);
        std::sort(order.begin(), order.end());
        std::vector<int32_t> identity(rows);
        std::iota(identity.begin(), identity.end(), 1);
        EXPECT_EQ(order, identity);
    }
}

// Without NaN the order must be the stable sort by compare().
TEST(Presort, MatchesAStableSortWithoutNaN) {
    std::mt19937 random(11);
    for (int32_t trial = 0; trial < 40; ++trial) {
        int32_t rows = 1 + static_cast<int32_t>(random() % 500);
        int32_t columns = 1 + static_cast<int32_t>(random() % 4);
        Population p = blankPopulation(rows, columns);
        for (double &v : p.values) v = static_cast<double>(random() % 3);
        std::vector<int32_t> expected(rows);
        std::iota(expected.begin(), expected.end(), 1);
        usePopulation(p);
        std::stable_sort(expected.begin(), expected.end(), [](int32_t a, int32_t b) { return compare(&a, &b) < 0; });
        EXPECT_EQ(presorted(p), expected);
    }
}

}  // namespace
