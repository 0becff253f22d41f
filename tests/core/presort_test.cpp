// The lexicographic presort and its comparator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <random>
#include <sstream>
#include <string>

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

// Row numbers 1 ... N stably sorted by compare(); the order the presort must
// give a population without NaN.
std::vector<int32_t> stablySorted(const Population &p) {
    std::vector<int32_t> rows(p.rows);
    std::iota(rows.begin(), rows.end(), 1);
    usePopulation(p);
    std::stable_sort(rows.begin(), rows.end(), [](int32_t a, int32_t b) { return compare(&a, &b) < 0; });
    return rows;
}

std::string describeRow(const Population &p, int32_t r) {
    std::ostringstream out;
    out << "row " << r << " (" << std::hexfloat;
    for (int32_t m = 0; m < p.columns; ++m) out << (m > 0 ? ", " : "") << p.at(r - 1, m);
    out << ")";
    return out.str();
}

// The first place where two orders part, with both rows, rather than two long
// vectors.
void expectSameOrder(const Population &p, const std::vector<int32_t> &observed, const std::vector<int32_t> &expected) {
    ASSERT_EQ(observed.size(), expected.size());
    auto parted = std::mismatch(observed.begin(), observed.end(), expected.begin());
    if (parted.first == observed.end()) return;
    ADD_FAILURE() << "position " << (parted.first - observed.begin()) << " holds " << describeRow(p, *parted.first)
                  << ", the stable sort puts " << describeRow(p, *parted.second) << " there";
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
        EXPECT_EQ(presorted(p), stablySorted(p));
    }
}

// Values on which a faulty radix key goes wrong: negatives (larger magnitude
// first), both zeros, infinities, subnormals, the extreme exponents, and
// neighbours one unit apart, which only the lowest digit of the key tells
// apart. Drawn with many repeats, so ties are everywhere.
TEST(Presort, MatchesAStableSortOverTheWholeRangeOfDoubles) {
    const std::vector<double> values = {-HUGE_VAL,
                                        -DBL_MAX,
                                        -1e300,
                                        -12345.678,
                                        -std::nextafter(1.0, 2.0),
                                        -1.0,
                                        -0.75,
                                        -1.0 / 3,
                                        -1e-300,
                                        -DBL_MIN,
                                        -2.2e-308,
                                        -4.9e-324,
                                        -0.0,
                                        0.0,
                                        4.9e-324,
                                        2.2e-308,
                                        DBL_MIN,
                                        1e-300,
                                        1.0 / 3,
                                        0.75,
                                        1.0,
                                        std::nextafter(1.0, 2.0),
                                        12345.678,
                                        1e300,
                                        DBL_MAX,
                                        HUGE_VAL};
    std::mt19937 random(13);
    // Sizes around the insertion-sort runs of the merge sort (24) and past
    // them, up to runs of equal first objectives thousands long.
    const int32_t sizes[] = {1, 2, 3, 24, 25, 49, 300, 2500, 20000};
    for (int32_t rows : sizes) {
        for (int32_t columns = 1; columns <= 4; ++columns) {
            // The whole set makes every radix digit decide; a few values of
            // it leave some digits equal in every key, and those passes are
            // skipped.
            for (int32_t drawn : {0, 1, 2, 5}) {
                std::vector<double> pool = values;
                if (drawn > 0) {
                    pool.clear();
                    for (int32_t i = 0; i < drawn; ++i) pool.push_back(values[random() % values.size()]);
                }
                Population p = blankPopulation(rows, columns);
                for (double &v : p.values) v = pool[random() % pool.size()];
                SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns) + ", " +
                             (drawn > 0 ? std::to_string(drawn) + " values drawn" : "all values"));
                expectSameOrder(p, presorted(p), stablySorted(p));
            }
        }
    }
}

}  // namespace
