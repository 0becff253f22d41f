// The hand-worked sorts of the shared table: fronts, member order,
// comparison count and front count, through both the fast and the reference
// probe, in this binary's counter width.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "oracle.h"
#include "worked_examples.h"

namespace {

class WorkedExample : public testing::TestWithParam<ProbeMethod> {};

TEST_P(WorkedExample, GivesTheFrontsAndCountsWorkedByHand) {
    for (const HandWorkedSort &example : readHandWorkedSorts(CALVORIN_WORKED_EXAMPLES)) {
        SCOPED_TRACE(example.name);
        Sorted sorted = sortPopulation(example.population, GetParam());
        EXPECT_EQ(sorted.fronts, example.fronts);
        EXPECT_EQ(sorted.comparisons, static_cast<ComparisonCount>(example.comparisons));
        EXPECT_EQ(sorted.frontCount, example.frontCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, WorkedExample, testing::Values(PROBE_FAST, PROBE_REFERENCE),
                         [](const testing::TestParamInfo<ProbeMethod> &param) {
                             return std::string(param.param == PROBE_FAST ? "Fast" : "Reference");
                         });

// The oracle is held to the hand-worked sorts as the core is; with NaN it
// takes the core's presort order, and the rules do the rest.
TEST(WorkedExampleTable, OracleGivesTheFrontsAndCountsWorkedByHand) {
    for (const HandWorkedSort &example : readHandWorkedSorts(CALVORIN_WORKED_EXAMPLES)) {
        SCOPED_TRACE(example.name);
        Sorted sorted = oracleSort(example.population, ORACLE_BY_OBJECTIVES,
                                   sortPopulation(example.population, PROBE_REFERENCE).order);
        EXPECT_EQ(sorted.fronts, example.fronts);
        EXPECT_EQ(sorted.comparisons, static_cast<ComparisonCount>(example.comparisons));
        EXPECT_EQ(sorted.frontCount, example.frontCount);
    }
}

// Read as +0, the table's -0 would leave its case testing nothing.
TEST(WorkedExampleTable, KeepsTheSignOfZero) {
    for (const HandWorkedSort &example : readHandWorkedSorts(CALVORIN_WORKED_EXAMPLES)) {
        if (example.name != "negative zero equals zero") continue;
        EXPECT_EQ(example.population.at(1, 0), 0.0);
        EXPECT_TRUE(std::signbit(example.population.at(1, 0)));
        return;
    }
    FAIL() << "the table holds no case 'negative zero equals zero'";
}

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
