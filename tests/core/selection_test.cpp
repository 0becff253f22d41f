// Ranks, crowding distance and survivors: the hand-worked cases of
// calvorin_ranks, calvorin_crowding and calvorin_select 1.1.0, the fronts a
// caller may hand in or not, and random populations (ties, duplicates, +-Inf,
// -0, NaN, ranges beyond the largest double) against definitions written here
// afresh: crowding front by front, constrained domination by peeling off the
// rows no other row beats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "population.h"
#include "selectionparts.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double big = std::numeric_limits<double>::max();

using Rows = std::vector<int32_t>;
using Distances = std::vector<double>;

// Equal to the last bit (NaN and -0 included), so a distance that differs in
// its last place fails.
bool sameBits(const Distances &a, const Distances &b) {
    return a.size() == b.size() && (a.empty() || memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

struct Selected {
    Rows chosen, rank;
    Distances distance;
};

Selected selectSurvivors(const Population &p, int32_t survivors, const Population *violation = nullptr) {
    Selected s;
    s.chosen.assign(survivors, -1);
    s.rank.assign(p.rows, -1);
    s.distance.assign(p.rows, -1);
    const SelectOutcome outcome = calvorinSelect(
        p.values.data(), p.rows, p.columns, violation ? violation->values.data() : nullptr,
        violation ? violation->columns : 0, survivors, s.chosen.data(), s.rank.data(), s.distance.data());
    EXPECT_EQ(outcome, SELECT_DONE);
    return s;
}

// A caller's fronts as a FrontList over storage of its own.
struct GivenFronts {
    Rows members, start{0};
    explicit GivenFronts(const std::vector<Rows> &fronts) {
        for (const Rows &front : fronts) {
            members.insert(members.end(), front.begin(), front.end());
            start.push_back(static_cast<int32_t>(members.size()));
        }
        members.push_back(0);  // never read: a valid pointer when there are none
    }
    FrontList list() const { return FrontList{members.data(), start.data(), static_cast<int32_t>(start.size()) - 1}; }
};

Distances crowding(const Population &p, const Rows &rank, int32_t frontCount) {
    Distances d(p.rows, -1);
    EXPECT_TRUE(calvorinCrowding(p.values.data(), p.rows, p.columns, rank.data(), frontCount, d.data()));
    return d;
}

// ---- The hand-worked cases of selection_test.m -------------------------------

struct WorkedCase {
    const char *name;
    Population p;
    std::vector<Rows> fronts;  // empty: the sort's
    Rows rank;
    Distances distance;
    std::vector<std::pair<int32_t, Rows>> selections;  // survivors and the rows chosen
};

TEST(Select, WorkedCases) {
    const std::vector<WorkedCase> cases = {
        {"one row", {{3, 4}}, {}, {1}, {inf}, {{0, {}}, {1, {1}}}},
        {"two rows of one front", {{1, 2}, {2, 1}}, {}, {1, 1}, {inf, inf}, {{1, {1}}}},
        {"two fronts of one row", {{1, 1}, {2, 2}}, {}, {1, 2}, {inf, inf}, {{1, {1}}}},
        // Ranges 8 and 8: row 2 adds 4/8 and 7/8, row 3 7/8 and 3/8.
        {"four in a front, one behind",
         {{1, 9}, {2, 4}, {5, 2}, {9, 1}, {9, 9}},
         {},
         {1, 1, 1, 1, 2},
         {inf, 1.375, 1.25, inf, inf},
         {{2, {1, 4}}, {3, {1, 4, 2}}, {4, {1, 2, 3, 4}}, {5, {1, 2, 3, 4, 5}}}},
        {"identical rows",
         {{2, 2}, {2, 2}, {2, 2}, {2, 2}},
         {},
         {1, 1, 1, 1},
         {inf, 0, 0, inf},
         {{1, {1}}, {2, {1, 4}}, {3, {1, 4, 2}}}},
        {"zero range", {{1, 3, 5}, {2, 2, 5}, {3, 1, 5}}, {}, {1, 1, 1}, {inf, 2, inf}, {{2, {1, 3}}}},
        {"tie at the cut",
         {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}},
         {},
         {1, 1, 1, 1, 1},
         {inf, 1, 1, 1, inf},
         {{3, {1, 5, 2}}, {4, {1, 5, 2, 3}}}},
        {"a chain", {{3, 3, 3}, {1, 1, 1}, {2, 2, 2}}, {}, {3, 1, 2}, {inf, inf, inf}, {{1, {2}}, {2, {2, 3}}}},
        {"minus zero", {{-0.0, 1}, {0.5, 0.5}, {1, 0}, {0, 1}}, {}, {1, 1, 1, 1}, {inf, 2, inf, inf}, {{2, {1, 3}}}},
        {"one end infinite",
         {{0, inf}, {1, 3}, {2, 2}, {3, 1}, {inf, 0}},
         {},
         {1, 1, 1, 1, 1},
         {inf, 1, 0, 1, inf},
         {{3, {1, 5, 2}}}},
        {"both ends infinite",
         {{-inf, 9}, {1, 3}, {2, 2}, {inf, -inf}},
         {},
         {1, 1, 1, 1},
         {inf, 0.5, 1.5, inf},
         {{3, {1, 4, 3}}}},
        {"all Inf in an objective",
         {{0, inf, 2}, {1, inf, 1}, {2, inf, 0}, {-1, 0, -1}},
         {},
         {2, 2, 2, 1},
         {inf, 2, inf, inf},
         {{2, {4, 1}}}},
        {"failed evaluations",
         {{1, 2}, {inf, inf}, {2, 1}, {inf, inf}, {inf, inf}},
         {},
         {1, 2, 1, 2, 2},
         {inf, inf, inf, 0, inf},
         {{3, {1, 3, 2}}, {4, {1, 3, 2, 5}}}},
        {"range beyond realmax", {{-big, 1}, {0, 0}, {big, -1}}, {}, {1, 1, 1}, {inf, 2, inf}, {{1, {1}}}},
        {"NaN in one objective", {{1, 3}, {nan, 2}, {3, 1}}, {{1, 2, 3}}, {1, 1, 1}, {inf, 1, inf}, {}},
        {"NaN among many",
         {{0, 4}, {1, nan}, {2, 2}, {3, 1}, {4, 0}},
         {{1, 2, 3, 4, 5}},
         {1, 1, 1, 1, 1},
         {inf, 0.5, 1.25, 1, inf},
         {}},
        {"NaN throughout", {{nan, nan}, {nan, nan}}, {{1, 2}}, {1, 1}, {0, 0}, {}},
        {"NaN throughout, two fronts", {{nan, nan}, {nan, nan}}, {}, {1, 2}, {0, 0}, {{1, {1}}, {2, {1, 2}}}},
        {"fronts in any member order",
         {{1, 9}, {2, 4}, {5, 2}, {9, 1}, {9, 9}},
         {{4, 2, 1, 3}, {5}},
         {1, 1, 1, 1, 2},
         {inf, 1.375, 1.25, inf, inf},
         {}},
    };
    for (const WorkedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Selected all = selectSurvivors(c.p, c.p.rows);
        std::vector<Rows> fronts = c.fronts;
        if (fronts.empty()) {
            EXPECT_EQ(all.rank, c.rank);
            EXPECT_TRUE(sameBits(all.distance, c.distance));
            fronts.resize(*std::max_element(all.rank.begin(), all.rank.end()));
            for (int32_t r = 1; r <= c.p.rows; ++r) fronts[all.rank[r - 1] - 1].push_back(r);
        }
        const GivenFronts given(fronts);
        const FrontList list = given.list();
        Rows rank(c.p.rows, -1);
        int32_t row = -1;
        ASSERT_EQ(calvorinRankFronts(&list, c.p.rows, rank.data(), &row), FRONTS_COVER_ROWS);
        EXPECT_EQ(rank, c.rank);
        EXPECT_TRUE(sameBits(crowding(c.p, rank, list.frontCount), c.distance));
        for (const auto &s : c.selections) {
            SCOPED_TRACE(s.first);
            const Selected got = selectSurvivors(c.p, s.first);
            EXPECT_EQ(got.chosen, s.second);
            EXPECT_EQ(got.rank, c.rank);
            EXPECT_TRUE(sameBits(got.distance, c.distance));
        }
    }
}

// ---- The sort of (value, row) keys ---------------------------------------------

// Against std::sort on inputs that steer its buckets every way: ties, values
// in order or reversed, infinite ones, a range beyond the largest double, a
// spread so lopsided that bucket after bucket holds nearly all, subnormals.
TEST(SortKeys, OrdersByValueThenRow) {
    std::mt19937 random(3);
    std::uniform_real_distribution<> unit(0, 1);
    const std::vector<std::pair<const char *, std::function<double(int32_t)>>> shapes = {
        {"uniform", [&](int32_t) { return unit(random); }},
        {"ties", [&](int32_t) { return static_cast<double>(random() % 4); }},
        {"all equal, -0 and +0", [&](int32_t i) { return i % 2 ? -0.0 : 0.0; }},
        {"ascending", [&](int32_t i) { return static_cast<double>(i / 3); }},
        {"descending", [&](int32_t i) { return -static_cast<double>(i); }},
        {"descending in ties", [&](int32_t i) { return -static_cast<double>(i / 3); }},
        {"infinite ends", [&](int32_t i) { return i % 7 == 0    ? inf
                                                  : i % 11 == 0 ? -inf
                                                                : unit(random); }},
        {"beyond the largest double", [&](int32_t i) { return i % 2 ? big * unit(random) : -big * unit(random); }},
        {"lopsided", [&](int32_t i) { return i == 0 ? 1e300 : std::ldexp(unit(random), -(i % 900)); }},
        {"subnormal", [&](int32_t) { return 5e-324 * static_cast<double>(random() % 50); }},
    };
    for (const auto &shape : shapes) {
        for (int32_t count : {0, 1, 2, 25, 1000, 30000}) {
            SCOPED_TRACE(testing::Message() << shape.first << ", " << count << " keys");
            std::vector<ValueKey> keys(count + 1), scratch(count + 1);
            for (int32_t i = 0; i < count; ++i)
                keys[i] = ValueKey{shape.second(i), 1 + static_cast<int32_t>(random() % 100000)};
            std::vector<std::pair<double, int32_t>> expected;
            for (int32_t i = 0; i < count; ++i) expected.push_back({keys[i].value, keys[i].row});
            std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
                return a.first < b.first || (a.first == b.first && a.second < b.second);
            });
            calvorinSortKeys(keys.data(), scratch.data(), count);
            for (int32_t i = 0; i < count; ++i) {
                ASSERT_EQ(keys[i].row, expected[i].second) << "at " << i;
                ASSERT_EQ(keys[i].value, expected[i].first) << "at " << i;
            }
        }
    }
}

// ---- Fronts handed in --------------------------------------------------------

TEST(RankFronts, NumbersEveryFrontEmptyOrNot) {
    const struct {
        const char *name;
        std::vector<Rows> fronts;
        Rows rank;
    } cases[] = {
        {"any member order", {{3, 1}, {2}, {5, 4}}, {1, 2, 1, 3, 3}},
        {"empty fronts keep their numbers", {{}, {2, 1}, {}, {3}}, {2, 2, 4}},
        {"no fronts", {}, {}},
        {"only empty fronts", {{}, {}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const GivenFronts given(c.fronts);
        const FrontList list = given.list();
        Rows rank(c.rank.size() + 1, -1);
        int32_t row = -1;
        EXPECT_EQ(calvorinRankFronts(&list, static_cast<int32_t>(c.rank.size()), rank.data(), &row), FRONTS_COVER_ROWS);
        EXPECT_EQ(Rows(rank.begin(), rank.end() - 1), c.rank);
    }
}

TEST(RankFronts, NamesTheRowThatBreaksCoverage) {
    const struct {
        const char *name;
        std::vector<Rows> fronts;
        int32_t rows;
        FrontsCheck check;
        int32_t row;
    } cases[] = {
        {"above the rows", {{1, 3}}, 2, FRONTS_ROW_OUTSIDE, 3},
        {"zero", {{0, 1}}, 2, FRONTS_ROW_OUTSIDE, 0},
        {"negative, in a later front", {{1}, {-2}}, 2, FRONTS_ROW_OUTSIDE, -2},
        // Every member is checked for its range before any for repeats.
        {"outside after a repeat", {{1, 1}, {3}}, 2, FRONTS_ROW_OUTSIDE, 3},
        {"the first outside", {{5, 1}, {4}}, 2, FRONTS_ROW_OUTSIDE, 5},
        {"repeated in a front", {{1, 1}}, 2, FRONTS_ROW_REPEATED, 1},
        {"repeated across fronts", {{2, 1}, {3, 2}}, 3, FRONTS_ROW_REPEATED, 2},
        {"missing", {{3}, {1}}, 3, FRONTS_ROW_MISSING, 2},
        {"the lowest missing", {{4}}, 4, FRONTS_ROW_MISSING, 1},
        {"all missing", {{}}, 2, FRONTS_ROW_MISSING, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const GivenFronts given(c.fronts);
        const FrontList list = given.list();
        Rows rank(c.rows);
        int32_t row = 99;
        EXPECT_EQ(calvorinRankFronts(&list, c.rows, rank.data(), &row), c.check);
        EXPECT_EQ(row, c.row);
    }
}

TEST(Crowding, NoRowsAndEmptyFronts) {
    EXPECT_TRUE(calvorinCrowding(nullptr, 0, 2, nullptr, 0, nullptr));
    EXPECT_TRUE(calvorinCrowding(nullptr, 0, 2, nullptr, 3, nullptr));
    // Fronts 1 and 3 empty: rows 1, 2 and 4 one front, row 3 another.
    const Population p = {{1, 9}, {5, 2}, {0, 0}, {9, 1}};
    EXPECT_TRUE(sameBits(crowding(p, {2, 2, 4, 2}, 4), Distances{inf, 2, inf, inf}));
}

TEST(Select, RefusesBadInputAndTakesNoRows) {
    const double values[] = {1, 2, 2, 1};
    int32_t chosen[2], rank[2];
    double distance[2];
    EXPECT_EQ(calvorinSelect(values, 2, 0, nullptr, 0, 1, chosen, rank, distance), SELECT_BAD_INPUT);
    EXPECT_EQ(calvorinSelect(values, -1, 2, nullptr, 0, 0, chosen, rank, distance), SELECT_BAD_INPUT);
    EXPECT_EQ(calvorinSelect(values, 2, 2, nullptr, 0, 3, chosen, rank, distance), SELECT_BAD_INPUT);
    EXPECT_EQ(calvorinSelect(values, 2, 2, nullptr, 0, -1, chosen, rank, distance), SELECT_BAD_INPUT);
    EXPECT_EQ(calvorinSelect(nullptr, 2, 2, nullptr, 0, 1, chosen, rank, distance), SELECT_BAD_INPUT);
    EXPECT_EQ(calvorinSelect(values, 2, 2, values, -1, 1, chosen, rank, distance), SELECT_BAD_INPUT);
    EXPECT_EQ(calvorinSelect(nullptr, 0, 2, nullptr, 0, 0, nullptr, nullptr, nullptr), SELECT_DONE);
    EXPECT_EQ(calvorinSelect(nullptr, 0, 2, values, 3, 0, nullptr, nullptr, nullptr), SELECT_DONE);
}

// ---- Random populations against the definitions ------------------------------

Population randomPopulation(std::mt19937 &random, int32_t rows, int32_t columns, int kind) {
    static const double specials[] = {-inf, -1, -0.0, 0, 1, 2, inf, nan};
    static const double wide[] = {-big, -big / 2, 0, big / 2, big, 1e300, -1e300, 5e-324, -0.0};
    Population p = blankPopulation(rows, columns);
    std::uniform_real_distribution<> unit(0, 1);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t m = 0; m < columns; ++m) {
            double &v = p.at(r, m);
            switch (kind) {
                case 0: v = unit(random); break;
                case 1: v = static_cast<double>(random() % 3); break;
                case 2: v = specials[random() % 8]; break;
                case 3: v = unit(random) < 0.1 ? nan : unit(random) < 0.1 ? inf : unit(random); break;
                case 4: v = wide[random() % 9]; break;
                default: v = r % 3 == 0 || r < 3 ? static_cast<double>(random() % 2) : p.at(r - 3, m); break;
            }
        }
    }
    return p;
}

// One front's crowding distances by the definition: in each objective the
// members that are not NaN there, by value and then row; the extremes Inf,
// every other member its neighbours' step over the range, with infinite
// values as the limits L and -L of ever larger finite ones.
void defineCrowding(const Population &p, const Rows &members, Distances *d) {
    const auto limit = [](double x) { return std::isinf(x) ? (x > 0 ? 1.0 : -1.0) : 0.0; };
    for (int32_t m = 0; m < p.columns; ++m) {
        std::vector<std::pair<double, int32_t>> known;
        for (int32_t r : members)
            if (!std::isnan(p.at(r - 1, m))) known.push_back({p.at(r - 1, m), r});
        std::sort(known.begin(), known.end(), [](const auto &a, const auto &b) {
            return a.first < b.first || (a.first == b.first && a.second < b.second);
        });
        if (known.empty()) continue;
        const double low = known.front().first, high = known.back().first;
        for (size_t j = 1; j + 1 < known.size() && high != low; ++j) {
            double step = known[j + 1].first - known[j - 1].first, span = high - low;
            if (std::isinf(span) && std::isfinite(low) && std::isfinite(high)) {
                step = known[j + 1].first / 2 - known[j - 1].first / 2;
                span = high / 2 - low / 2;
            } else if (std::isinf(span)) {
                step = limit(known[j + 1].first) - limit(known[j - 1].first);
                span = limit(high) - limit(low);
            }
            (*d)[known[j].second - 1] += step / span;
        }
        (*d)[known.front().second - 1] = inf;
        (*d)[known.back().second - 1] = inf;
    }
}

// rank, distance and chosen against the definitions, for the fronts in rank
// (from 1, none empty).
void expectSelection(const Population &p, int32_t survivors, const Rows &expectedRank, const Selected &got) {
    ASSERT_EQ(got.rank, expectedRank);
    const int32_t frontCount = *std::max_element(expectedRank.begin(), expectedRank.end());
    std::vector<Rows> fronts(frontCount);
    for (int32_t r = 1; r <= p.rows; ++r) fronts[expectedRank[r - 1] - 1].push_back(r);
    Distances d(p.rows, 0);
    for (const Rows &front : fronts) defineCrowding(p, front, &d);
    ASSERT_TRUE(sameBits(got.distance, d));
    for (double x : d) ASSERT_TRUE(x == inf || (x >= 0 && x <= p.columns));
    Rows chosen;
    for (const Rows &front : fronts) {
        if (chosen.size() + front.size() <= static_cast<size_t>(survivors)) {
            chosen.insert(chosen.end(), front.begin(), front.end());
            continue;
        }
        Rows cut = front;
        std::sort(cut.begin(), cut.end(),
                  [&](int32_t a, int32_t b) { return d[a - 1] > d[b - 1] || (d[a - 1] == d[b - 1] && a < b); });
        cut.resize(survivors - chosen.size());
        chosen.insert(chosen.end(), cut.begin(), cut.end());
        break;
    }
    EXPECT_EQ(got.chosen, chosen);
}

// Each row's front by the definition; with NaN, where dominance may run in
// a circle and no definition holds, the sort's own fronts.
Rows paretoRanks(const Population &p) {
    Rows rank(p.rows);
    if (holdsNaN(p)) {
        const Sorted sorted = sortPopulation(p);
        for (size_t k = 0; k < sorted.fronts.size(); ++k)
            for (int32_t r : sorted.fronts[k]) rank[r - 1] = static_cast<int32_t>(k) + 1;
    } else {
        const std::vector<int32_t> frontOf = definitionFronts(p);
        for (int32_t r = 0; r < p.rows; ++r) rank[r] = frontOf[r] + 1;
    }
    return rank;
}

TEST(Select, RandomPopulationsFollowTheDefinitions) {
    std::mt19937 random(23);
    for (int trial = 0; trial < 600; ++trial) {
        const int32_t columns = 1 + trial % 6, rows = 1 + static_cast<int32_t>(random() % 80);
        const Population p = randomPopulation(random, rows, columns, trial % 6);
        const int32_t survivors = static_cast<int32_t>(random() % (rows + 1));
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << rows << " x " << columns << ", keep "
                                        << survivors);
        expectSelection(p, survivors, paretoRanks(p), selectSurvivors(p, survivors));
    }
}

// Constrained domination, pairwise: a feasible row beats an infeasible one,
// a lower total violation a higher, and feasible rows compare by Pareto
// dominance. Fronts by peeling off the rows no remaining row beats.
Rows constrainedRanks(const Population &p, const Population &v) {
    std::vector<double> total(p.rows, 0);
    for (int32_t r = 0; r < p.rows; ++r)
        for (int32_t c = 0; c < v.columns; ++c)
            if (v.at(r, c) > 0) total[r] += v.at(r, c);
    const auto beats = [&](int32_t a, int32_t b) {
        if (total[a] == 0 && total[b] == 0) return dominates(p, a + 1, b + 1);
        return total[a] < total[b];
    };
    Rows rank(p.rows, 0);
    for (int32_t level = 1, placed = 0; placed < p.rows; ++level) {
        Rows front;
        for (int32_t b = 0; b < p.rows; ++b) {
            if (rank[b] != 0) continue;
            bool beaten = false;
            for (int32_t a = 0; a < p.rows && !beaten; ++a) beaten = rank[a] == 0 && beats(a, b);
            if (!beaten) front.push_back(b);
        }
        for (int32_t b : front) rank[b] = level;
        placed += static_cast<int32_t>(front.size());
    }
    return rank;
}

Population randomViolation(std::mt19937 &random, int32_t rows, int32_t columns, int kind) {
    static const double values[] = {-inf, -1, 0, 0, 0, 0.5, 1, 2, inf, 1e308};
    Population v = blankPopulation(rows, columns);
    for (double &x : v.values) {
        switch (kind) {
            case 0: x = values[random() % 10]; break;
            case 1: x = static_cast<double>(random() % 4) - 1; break;
            default: x = random() % 2 ? 0 : std::uniform_real_distribution<>(-1, 1)(random); break;
        }
    }
    return v;
}

TEST(Select, ConstrainedFollowsPairwiseDomination) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 600; ++trial) {
        const int32_t columns = 1 + trial % 5, rows = 1 + static_cast<int32_t>(random() % 60);
        const int32_t constraints = static_cast<int32_t>(random() % 4);
        // No NaN, whose dominance may run in a circle that no peeling ends.
        Population p = randomPopulation(random, rows, columns, trial % 6);
        for (double &x : p.values)
            if (std::isnan(x)) x = 3;
        const Population v = randomViolation(random, rows, constraints, trial % 3);
        const int32_t survivors = static_cast<int32_t>(random() % (rows + 1));
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << rows << " x " << columns << ", " << constraints
                                        << " constraints, keep " << survivors);
        expectSelection(p, survivors, constrainedRanks(p, v), selectSurvivors(p, survivors, &v));
    }
}

TEST(Select, ConstrainedWorkedCases) {
    // Rows 3 and 5 infeasible with total 2 (Inf entries: row 4 total Inf,
    // -Inf adds nothing to row 2); rows 1 and 2 feasible, one front.
    const Population p = {{1, 2}, {2, 1}, {0, 0}, {0, 0}, {3, 3}, {0, 1}};
    const Population v = {{0, -1}, {-inf, 0}, {2, 0}, {inf, 1}, {1.5, 0.5}, {1, 0}};
    const Selected got = selectSurvivors(p, 3, &v);
    EXPECT_EQ(got.rank, (Rows{1, 1, 3, 4, 3, 2}));
    EXPECT_EQ(got.chosen, (Rows{1, 2, 6}));
    EXPECT_TRUE(sameBits(got.distance, Distances{inf, inf, inf, inf, inf, inf}));
    // None feasible: by total alone, against dominance; all feasible: as
    // without constraints.
    const Population chain = {{3, 3}, {1, 1}, {2, 2}};
    const Population against = {{1}, {5}, {3}};
    EXPECT_EQ(selectSurvivors(chain, 2, &against).rank, (Rows{1, 3, 2}));
    EXPECT_EQ(selectSurvivors(chain, 2, &against).chosen, (Rows{1, 3}));
    const Population zero = blankPopulation(3, 2);
    EXPECT_EQ(selectSurvivors(chain, 2, &zero).rank, (Rows{3, 1, 2}));
    EXPECT_EQ(selectSurvivors(chain, 0, &zero).chosen, Rows{});
}

}  // namespace
