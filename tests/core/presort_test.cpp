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
    calvorinReleaseMemory(order);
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

// The merge sort that defines the order with NaN, written out plainly: runs of
// 24 by insertion sort, then bottom-up merges where a right row goes first
// only when strictly before, every comparison by compare().
std::vector<int32_t> mergeSorted(const Population &p) {
    usePopulation(p);
    auto before = [](int32_t a, int32_t b) { return compare(&a, &b) < 0; };
    std::vector<int32_t> rows(p.rows), merged(p.rows);
    std::iota(rows.begin(), rows.end(), 1);
    const int32_t n = p.rows;
    for (int32_t lo = 0; lo < n; lo += 24) {
        for (int32_t i = lo + 1; i < std::min(n, lo + 24); ++i) {
            int32_t moving = rows[i], j = i;
            for (; j > lo && before(moving, rows[j - 1]); --j) rows[j] = rows[j - 1];
            rows[j] = moving;
        }
    }
    for (int32_t width = 24; width < n; width *= 2) {
        for (int32_t lo = 0; lo < n; lo += 2 * width) {
            int32_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            int32_t i = lo, j = mid, out = lo;
            while (i < mid && j < hi) merged[out++] = before(rows[j], rows[i]) ? rows[j++] : rows[i++];
            while (i < mid) merged[out++] = rows[i++];
            while (j < hi) merged[out++] = rows[j++];
        }
        rows.swap(merged);
    }
    return rows;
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

// With NaN the order is the merge sort's arrangement, step for step, whatever
// the NaN make of it.
TEST(Presort, FollowsTheMergeSortWithNaN) {
    std::mt19937 random(17);
    for (int32_t rows : {1, 23, 24, 25, 97, 1000, 5000}) {
        for (int32_t columns = 1; columns <= 4; ++columns) {
            for (int32_t nanEvery : {2, 7, 100}) {
                Population p = blankPopulation(rows, columns);
                for (double &v : p.values)
                    v = random() % nanEvery == 0 ? NaN : std::uniform_real_distribution<>(0, 1)(random);
                SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns) + ", NaN in 1 of " +
                             std::to_string(nanEvery));
                expectSameOrder(p, presorted(p), mergeSorted(p));
            }
        }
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

// Spreads of values that the presort's buckets split differently: evenly
// (split by value), over hundreds of magnitudes (split by bit pattern), tight
// clusters far apart, outliers and infinities beside even values, long runs
// of one first objective (ordered by the second) and of both (by the rest).
// Large enough for buckets within buckets.
TEST(Presort, MatchesAStableSortOnSpreadsThatSplitDifferently) {
    struct Spread {
        const char *name;
        double (*value)(int32_t column, std::mt19937 &random);
    };
    const Spread spreads[] = {
        {"even", [](int32_t, std::mt19937 &g) { return std::uniform_real_distribution<>(-1, 1)(g); }},
        {"many magnitudes",
         [](int32_t, std::mt19937 &g) {
             double v = std::exp(std::uniform_real_distribution<>(-700, 700)(g));
             return g() % 2 ? v : -v;
         }},
        {"clusters far apart",
         [](int32_t, std::mt19937 &g) {
             const double centres[] = {-1e300, -1, 1e-300, 1e-5, 3, 1e200};
             return centres[g() % 6] * (1 + 1e-9 * std::uniform_real_distribution<>(0, 1)(g));
         }},
        {"outliers and infinities",
         [](int32_t, std::mt19937 &g) {
             const double far[] = {-HUGE_VAL, -DBL_MAX, DBL_MAX, HUGE_VAL, -0.0};
             return g() % 50 == 0 ? far[g() % 5] : std::uniform_real_distribution<>(0, 1)(g);
         }},
        {"runs of one first objective",
         [](int32_t m, std::mt19937 &g) {
             return m == 0 ? static_cast<double>(g() % 7) : std::uniform_real_distribution<>(0, 1)(g);
         }},
        {"runs of both first objectives",
         [](int32_t m, std::mt19937 &g) {
             return m < 2 ? static_cast<double>(g() % 3) : std::uniform_real_distribution<>(0, 1)(g);
         }},
        {"nested near one",
         [](int32_t, std::mt19937 &g) {
             return 1 - std::ldexp(1 + std::uniform_real_distribution<>(0, 1e-3)(g), -static_cast<int>(g() % 50));
         }},
    };
    std::mt19937 random(19);
    for (const Spread &spread : spreads) {
        for (int32_t rows : {100, 3000, 70000}) {
            for (int32_t columns : {1, 2, 3}) {
                Population p = blankPopulation(rows, columns);
                for (int32_t r = 0; r < rows; ++r)
                    for (int32_t m = 0; m < columns; ++m) p.at(r, m) = spread.value(m, random);
                SCOPED_TRACE(std::string(spread.name) + ", " + std::to_string(rows) + " x " + std::to_string(columns));
                expectSameOrder(p, presorted(p), stablySorted(p));
            }
        }
    }
}

// The presort hands over the first two objectives in its order, as the
// probe for two objectives reads them, with NaN and without.
TEST(Presort, HandsOverTheLeadingObjectivesInItsOrder) {
    std::mt19937 random(23);
    for (bool withNaN : {false, true}) {
        for (int32_t columns = 1; columns <= 3; ++columns) {
            Population p = blankPopulation(5000, columns);
            for (double &v : p.values)
                v = withNaN && random() % 10 == 0 ? NaN : std::uniform_real_distribution<>(0, 1)(random);
            SCOPED_TRACE(std::to_string(columns) + (withNaN ? " columns, NaN" : " columns"));
            usePopulation(p);
            double *leading = nullptr;
            int32_t *order = calvorinPresortKeeping(&leading, !withNaN);
            ASSERT_NE(order, nullptr);
            const int32_t width = std::min(columns, 2);
            for (int32_t i = 0; i < p.rows; ++i) {
                for (int32_t m = 0; m < width; ++m) {
                    double expected = p.at(order[i] - 1, m), got = leading[static_cast<size_t>(i) * width + m];
                    ASSERT_TRUE(expected == got || (expected != expected && got != got)) << "position " << i;
                }
            }
            calvorinReleaseMemory(order);
            calvorinReleaseMemory(leading);
        }
    }
}

}  // namespace
