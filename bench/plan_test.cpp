// The budget plan: estimates at the next N from smaller ones, and the
// decision to run or skip.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "peer_table.h"
#include "plan.h"

namespace {

const double GiB = (double)(1ull << 30);

const Growth kFitted = {TimeGrowth::Fitted, MemoryGrowth::Untracked, 0};
const Growth kQuadratic = {TimeGrowth::Quadratic, MemoryGrowth::Untracked, 0};
const Growth &kPagmo = kPeers[0].growth;
const Growth &kDeapNd = kPeers[1].growth;
const Growth &kDeapLog = kPeers[2].growth;

Point ran(int32_t n, double seconds, double bytes = 0, double baseBytes = 0) {
    return {n, true, seconds, bytes, baseBytes};
}

Point notRun(int32_t n) { return {n, false, 0, 0, 0}; }

struct EstimateCase {
    const char *name;
    Growth growth;
    std::vector<Point> earlier;
    int32_t n, m;
    double seconds, bytes;
};

TEST(Plan, EstimatesTheNextN) {
    const EstimateCase cases[] = {
        {"one point: quadratic", kFitted, {ran(1000, 0.01)}, 10000, 2, 1.0, 0},
        {"linear fit", kFitted, {ran(1000, 0.01), ran(10000, 0.1)}, 100000, 2, 1.0, 0},
        {"N^1.5 fit", kFitted, {ran(10000, 0.01), ran(40000, 0.08)}, 160000, 2, 0.64, 0},
        {"fit above 2 held at 2", kFitted, {ran(1000, 0.01), ran(10000, 10)}, 100000, 2, 1000, 0},
        {"fit below 1 held at 1", kFitted, {ran(1000, 1), ran(10000, 0.5)}, 100000, 2, 5, 0},
        {"times too short to fit: quadratic", kFitted, {ran(1000, 0.001), ran(10000, 0.004)}, 100000, 2, 0.4, 0},
        {"earlier point too short to fit", kFitted, {ran(1000, 0.004), ran(10000, 0.04)}, 100000, 2, 4, 0},
        {"earlier point did not run: quadratic", kFitted, {notRun(1000), ran(10000, 0.1)}, 100000, 2, 10, 0},
        {"zero time stays zero", kFitted, {ran(1000, 0), ran(10000, 0)}, 100000, 2, 0, 0},
        {"quadratic ignores the fit", kQuadratic, {ran(1000, 0.01), ran(10000, 0.1)}, 100000, 2, 10, 0},
        {"pagmo's lists", kPagmo, {ran(10000, 1, 1e8)}, 20000, 3, 4, 2 * 1e8 * 4 + 20000.0 * (3 * 8 + 128)},
        {"DEAP nd: pairs and rows", kDeapNd, {ran(10000, 1, 1e8, 5e7)}, 20000, 3, 4, 1e8 * 4 + 5e7 * 2},
        {"DEAP log: rows", kDeapLog, {ran(10000, 1, 1e8, 5e7)}, 20000, 3, 4, (1e8 + 5e7) * 2},
    };
    for (const EstimateCase &c : cases) {
        SCOPED_TRACE(c.name);
        Estimate e = extrapolate(c.earlier, c.growth, c.n, c.m);
        EXPECT_NEAR(e.seconds, c.seconds, 1e-9 * std::max(1.0, c.seconds));
        EXPECT_NEAR(e.bytes, c.bytes, 1e-9 * std::max(1.0, c.bytes));
    }
}

struct DecisionCase {
    const char *name;
    Growth growth;
    std::vector<Point> earlier;
    int32_t n;
    bool run;
    std::string reason;
};

TEST(Plan, DecidesWhetherToRun) {
    const Limits limits = {60, 6 * GiB};
    const DecisionCase cases[] = {
        {"no earlier measurement", kQuadratic, {}, 1000000, true, ""},
        {"estimate within the budget", kQuadratic, {ran(10000, 0.5)}, 100000, true, ""},
        {"estimate just at the budget", kQuadratic, {ran(25000, 15)}, 50000, true, ""},
        {"estimate over the budget", kQuadratic, {ran(10000, 0.7)}, 100000, false, "est. 70 s"},
        {"killed or failed at the smaller N", kFitted, {ran(1000, 0.1), notRun(10000)}, 100000, false,
         "over budget at N=10000"},
        {"skipped at the smaller N", kFitted, {notRun(10000)}, 100000, false, "over budget at N=10000"},
        {"not larger than the last N", kQuadratic, {ran(10000, 1000)}, 10000, true, ""},
        {"tiny times", kFitted, {ran(1000, 1e-6), ran(10000, 1e-5)}, 1000000, true, ""},
        {"zero times", kFitted, {ran(1000, 0), ran(10000, 0)}, 1000000, true, ""},
        {"memory over the budget", kPagmo, {ran(10000, 0.1, GiB)}, 20000, false, "est. 8.0 GiB"},
        {"time reported before memory", kPagmo, {ran(10000, 10, GiB)}, 100000, false, "est. 1000 s"},
        {"DEAP log memory within", kDeapLog, {ran(10000, 0.1, GiB, GiB)}, 20000, true, ""},
        {"ours up to 10^5 whatever came before", kOursGrowth, {notRun(10000)}, 100000, true, ""},
        {"ours above 10^5 planned", kOursGrowth, {ran(100000, 1)}, 1000000, false, "est. 100 s"},
    };
    for (const DecisionCase &c : cases) {
        SCOPED_TRACE(c.name);
        Decision d = decide(c.earlier, c.growth, c.n, 3, limits);
        EXPECT_EQ(d.run, c.run);
        EXPECT_EQ(d.reason, c.reason);
    }
}

TEST(Plan, NoMemoryLimitWhenZero) {
    Decision d = decide({ran(10000, 0.1, 100 * GiB)}, kPagmo, 20000, 3, Limits{60, 0});
    EXPECT_TRUE(d.run);
}

// Each sorter, workload and M has its own points: one that failed says
// nothing about another.
TEST(Plan, KeepsEverySeriesApart) {
    BudgetPlan plan(Limits{60, 6 * GiB});
    plan.record("pagmo", Shape::Uniform, 2, notRun(10000));
    EXPECT_FALSE(plan.plan("pagmo", kPagmo, Shape::Uniform, 2, 100000).run);
    EXPECT_TRUE(plan.plan("pagmo", kPagmo, Shape::Uniform, 3, 100000).run);
    EXPECT_TRUE(plan.plan("pagmo", kPagmo, Shape::Chain, 2, 100000).run);
    EXPECT_TRUE(plan.plan("deap-nd", kDeapNd, Shape::Uniform, 2, 100000).run);
}

// The estimate comes from the last two points recorded, in order.
TEST(Plan, ExtrapolatesFromTheLatestPoints) {
    BudgetPlan plan(Limits{60, 0});
    plan.record("reference", Shape::Layered, 3, ran(1000, 0.01));
    plan.record("reference", Shape::Layered, 3, ran(10000, 1));
    EXPECT_EQ(plan.plan("reference", kReferenceGrowth, Shape::Layered, 3, 100000).reason, "est. 100 s");
    plan.record("reference", Shape::Layered, 3, ran(100000, 10));
    EXPECT_EQ(plan.plan("reference", kReferenceGrowth, Shape::Layered, 3, 1000000).reason, "est. 100 s");
    EXPECT_TRUE(plan.plan("reference", kReferenceGrowth, Shape::Layered, 3, 400000).run);
}

}  // namespace
