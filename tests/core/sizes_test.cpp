// The sort at the sizes where each part of the fast probe engages, held to
// the oracle (fronts, member order, count): the key ladder's third and fourth
// levels (more than 256 and 4096 fronts at one or two objectives), the table
// of probe counts (fronts that stand still for a sixteenth as many candidates
// as there are fronts), skylines that outgrow kSkylineMost (512) members at
// three objectives, forests whose trees of kBlock (32) merge into 128 and 512
// and 2048, and the crossovers between the probes in sortFronts.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "expect_oracle.h"

namespace {

Sorted sortPublic(const Population &p) {
    FrontTable table{};
    int32_t *order = nullptr;
    if (sortFronts(p.values.data(), p.rows, p.columns, &table, &order) != SORT_DONE) return Sorted();
    return takeResult(table, order, p.rows);
}

double uniform(std::mt19937 &random) { return std::uniform_real_distribution<>(0, 1)(random); }

Population uniformRows(int32_t rows, int32_t columns, uint32_t seed) {
    std::mt19937 random(seed);
    Population p = blankPopulation(rows, columns);
    for (double &v : p.values) v = uniform(random);
    return p;
}

// Rows near the diagonal: the second objective a little above the first, so
// that fronts are short and many (thousands for 10^4 rows).
Population nearChain(int32_t rows, double width, uint32_t seed) {
    std::mt19937 random(seed);
    Population p = blankPopulation(rows, 2);
    for (int32_t r = 0; r < rows; ++r) {
        p.at(r, 0) = uniform(random);
        p.at(r, 1) = p.at(r, 0) + width * uniform(random);
    }
    return p;
}

// Layers of rows (t, u, layer - u, ...): within a layer no row matches an
// older one in objectives 1 and 2, so a layer's front keeps every member in
// its skyline, which outgrows its limit, and then in its forest; a row of the
// next layer is dominated by some, not all, of the rows before it. Further
// objectives repeat the second with a twist, so that they add no ties.
Population risingLayers(int32_t rows, int32_t columns, int32_t layers, uint32_t seed) {
    std::mt19937 random(seed);
    Population p = blankPopulation(rows, columns);
    for (int32_t r = 0; r < rows; ++r) {
        const double u = 8 * uniform(random);
        const int32_t layer = static_cast<int32_t>(random() % layers);
        p.at(r, 0) = uniform(random);
        p.at(r, 1) = u;
        p.at(r, 2) = layer - u;
        for (int32_t m = 3; m < columns; ++m) p.at(r, m) = u * m + layer;
    }
    return p;
}

struct Case {
    const char *name;
    Population population;
};

void expectOracleOn(const Case &c) {
    SCOPED_TRACE(std::string(c.name) + ": " + std::to_string(c.population.rows) + " x " +
                 std::to_string(c.population.columns));
    expectMatchesOracle(c.population, sortPublic(c.population));
}

TEST(Sizes, OneAndTwoObjectivesPastTheLaddersLevelsAndWithTheProbeCountTable) {
    Population withTies = uniformRows(20000, 2, 7);
    for (double &v : withTies.values) v = std::floor(v * 40);
    Population chain = uniformRows(10000, 1, 8);
    for (double &v : chain.values) v = std::floor(v * 6000);
    Population withNaN = uniformRows(20000, 2, 9);
    for (size_t i = 0; i < withNaN.values.size(); i += 97) withNaN.values[i] = std::nan("");
    const Case cases[] = {
        {"uniform, about 270 fronts", uniformRows(20000, 2, 1)},
        {"uniform, about 620 fronts", uniformRows(100000, 2, 2)},
        {"near a chain, about 3800 fronts", nearChain(10000, 0.002, 3)},
        {"ties in both objectives", withTies},
        {"one objective, about 4900 fronts", chain},
        {"NaN in every 97th value", withNaN},
    };
    for (const Case &c : cases) expectOracleOn(c);
}

TEST(Sizes, ThreeObjectivesWithSkylinesThatOutgrowTheirLimit) {
    const Case cases[] = {
        {"uniform", uniformRows(10000, 3, 4)},
        {"uniform", uniformRows(100000, 3, 13)},
        {"rising layers, fronts of about 1000", risingLayers(4000, 3, 4, 5)},
        {"one rising layer, a front of 3000", risingLayers(3000, 3, 1, 6)},
    };
    for (const Case &c : cases) expectOracleOn(c);
}

TEST(Sizes, MoreObjectivesWithForestsMergedUpToTreesOf2048) {
    const Case cases[] = {
        {"rising layers, fronts of about 1500", risingLayers(4500, 4, 3, 10)},
        {"one rising layer, a front of 2600", risingLayers(2600, 6, 1, 11)},
        {"uniform", uniformRows(3000, 5, 12)},
    };
    for (const Case &c : cases) expectOracleOn(c);
}

// Just below and at each crossover from the reference probe to the fast one
// (sort.cpp), where the objectives also choose the front search.
TEST(Sizes, AroundTheCrossoversBetweenTheProbes) {
    for (int32_t columns : {2, 3, 4, 5, 6, 10}) {
        const int32_t crossover = columns == 2 ? 300 : columns <= 5 ? 150 : 100;
        for (int32_t rows : {crossover - 1, crossover, crossover + 1}) {
            Population p = uniformRows(rows, columns, static_cast<uint32_t>(rows * 16 + columns));
            for (double &v : p.values) v = std::floor(v * 12);
            expectOracleOn({"around a crossover", p});
        }
    }
}

}  // namespace
