// The hand-worked sorts: fronts, member order, comparison count and front
// count, through both the fast and the reference probe.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "population.h"

namespace {

const double NaN = std::nan("");

struct Example {
    const char *name;
    Population population;
    std::vector<std::vector<int32_t>> fronts;
    uint64_t comparisons;
};

std::vector<Example> examples() {
    return {
        {"three objectives, one front", {{0, 3, 0}, {1, 2, 0}, {2, 1, 0}, {3, 0.5, 0}}, {{1, 2, 3, 4}}, 6},
        {"four objectives, one front", {{0, 3, 0, 0}, {1, 2, 0, 0}, {2, 1, 0, 0}, {3, 0.5, 0, 0}}, {{1, 2, 3, 4}}, 6},
        {"two objectives look at the newest member", {{0, 3}, {1, 2}, {2, 1}, {3, 0.5}}, {{1, 2, 3, 4}}, 3},
        {"identical member ends the probe uncounted", {{0, 3, 0}, {1, 2, 0}, {1, 2, 0}}, {{1, 2, 3}}, 1},
        {"two identical rows", {{1, 2}, {1, 2}}, {{1, 2}}, 0},
        {"newest member dominates", {{1, 5, 9}, {2, 2, 2}, {3, 3, 3}}, {{1, 2}, {3}}, 2},
        {"older member dominates", {{1, 1, 1}, {2, 0, 5}, {3, 3, 3}}, {{1, 2}, {3}}, 3},
        {"NaN never stops domination", {{1, NaN, 1}, {2, 2, 2}}, {{1}, {2}}, 1},
        {"NaN rows are never identical", {{NaN, 1}, {NaN, 1}}, {{1}, {2}}, 1},
        {"negative zero equals zero", {{0, 1}, {-0.0, 1}}, {{1, 2}}, 0},
        {"repeated rows behind one dominator",
         {{5, 5, 5, 5}, {1, 1, 1, 1}, {5, 5, 5, 5}, {5, 5, 5, 5}},
         {{2}, {1, 3, 4}},
         3},
        {"single row", {{5, 7, 9}}, {{1}}, 0},
        {"single row, four objectives", {{5, 7, 9, 1}}, {{1}}, 0},
        {"scalar", {{3}}, {{1}}, 0},
        {"all rows identical",
         {{2, 7, 1, 8}, {2, 7, 1, 8}, {2, 7, 1, 8}, {2, 7, 1, 8}, {2, 7, 1, 8}},
         {{1, 2, 3, 4, 5}},
         0},
        {"chain", {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}}, {{1}, {2}, {3}, {4}}, 6},
        {"chain given in reverse", {{4, 4, 4, 4}, {3, 3, 3, 3}, {2, 2, 2, 2}, {1, 1, 1, 1}}, {{4}, {3}, {2}, {1}}, 6},
        {"no row dominates another", {{1, 2, 3, 4}, {2, 1, 4, 3}, {3, 4, 1, 2}, {4, 3, 2, 1}}, {{1, 2, 3, 4}}, 6},
        {"four objectives with a repeated row",
         {{1, 4, 2, 3}, {2, 2, 2, 2}, {3, 5, 3, 4}, {1, 4, 2, 3}, {4, 1, 1, 1}, {5, 5, 5, 5}},
         {{1, 4, 2, 5}, {3}, {6}},
         8},
        {"five objectives, placed in a middle front",
         {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {3, 3, 3, 3, 3}},
         {{1}, {2, 5, 4}, {3}, {6}},
         10},
        {"four objectives with NaN", {{1, NaN, 1, 1}, {1, NaN, 1, 1}}, {{1}, {2}}, 1},
        {"binary search, one objective", {{1}, {2}, {3}, {3}}, {{1}, {2}, {3, 4}}, 4},
        {"binary search, two objectives",
         {{1, 8}, {2, 10}, {3, 12}, {4, 9}, {5, 11}, {6, 13}, {7, 1}},
         {{1, 7}, {2, 4}, {3, 5}, {6}},
         11},
        {"binary search, three objectives",
         {{1, 5, 5}, {2, 1, 6}, {3, 6, 1}, {4, 6, 6}, {5, 2, 7}, {6, 7, 7}, {7, 6, 2}},
         {{1, 2, 3}, {4, 5, 7}, {6}},
         12},
        {"binary search, five fronts",
         {{10, 20}, {11, 21}, {12, 22}, {13, 23}, {14, 24}, {15, 22}, {16, 21}, {17, 19}},
         {{1, 8}, {2}, {3, 7}, {4, 6}, {5}},
         15},
        {"two rows, one dominating", {{1, 1}, {2, 2}}, {{1}, {2}}, 1},
        {"two rows, four objectives", {{1, 1, 1, 1}, {2, 2, 2, 2}}, {{1}, {2}}, 1},
        {"two rows, neither dominating", {{1, 2}, {2, 1}}, {{1, 2}}, 1},
        {"member order follows placement", {{2, 1}, {1, 2}}, {{2, 1}}, 1},
        {"two fronts of three rows", {{1, 2}, {2, 1}, {3, 3}}, {{1, 2}, {3}}, 2},
    };
}

class WorkedExample : public testing::TestWithParam<ProbeMethod> {};

TEST_P(WorkedExample, GivesTheFrontsAndCountsWorkedByHand) {
    for (const Example &example : examples()) {
        SCOPED_TRACE(example.name);
        Sorted sorted = sortPopulation(example.population, GetParam());
        EXPECT_EQ(sorted.fronts, example.fronts);
        EXPECT_EQ(sorted.comparisons, static_cast<ComparisonCount>(example.comparisons));
        EXPECT_EQ(sorted.frontCount, static_cast<int32_t>(example.fronts.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, WorkedExample, testing::Values(PROBE_FAST, PROBE_REFERENCE),
                         [](const testing::TestParamInfo<ProbeMethod> &param) {
                             return std::string(param.param == PROBE_FAST ? "Fast" : "Reference");
                         });

// One front of n rows (r, -r, 0, 0): every candidate is compared with every
// member, n(n - 1)/2 in all, which passes 2^32 at n = 10^5. The 32-bit build
// must report the true count modulo 2^32.
TEST(CounterWidth, OneFrontOfAHundredThousandRowsWrapsOnlyIn32Bits) {
    const int32_t n = 100000;
    Population p = blankPopulation(n, 4);
    for (int32_t r = 0; r < n; ++r) {
        p.at(r, 0) = r + 1;
        p.at(r, 1) = -(r + 1);
    }
    Sorted sorted = sortPopulation(p);
    ASSERT_EQ(sorted.frontCount, 1);
    const uint64_t trueCount = 4999950000ull;
    if (sizeof(ComparisonCount) == 4) {
        EXPECT_EQ(sorted.comparisons, 704982704u);
    } else {
        EXPECT_EQ(sorted.comparisons, trueCount);
    }
}

}  // namespace
