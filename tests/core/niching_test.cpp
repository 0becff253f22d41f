// NSGA-III's steps: each held against DEAP's on the same rows
// (tests/data/niching_cases.txt, from tests/core/deap_niching.py), and the
// niching's rules on small populations worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "failing_memory.h"
#include "niching.h"

namespace {

// A population of rows, column-major as the core reads it (and gathered,
// row by row); every row is considered, in its order.
struct Rows {
    // Number of objectives. It is set by hand, not taken from rows, and must match the length of
    // each row before settle() runs.
    int32_t columns = 0;
    std::vector<std::vector<double>> rows;
    std::vector<double> values, byRow;
    std::vector<int32_t> considered;

    // Rebuilds both layouts and the considered list from rows, so it must run after the last row
    // is added and before candidates(). With 3 rows of 2 objectives, the second objective of the
    // second row lands at 1 + 1 * 3 = 4 in values and at 1 * 2 + 1 = 3 in byRow.
    void settle() {
        values.assign(rows.size() * columns, 0);
        byRow.clear();
        considered.clear();
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int32_t m = 0; m < columns; ++m) values[r + m * rows.size()] = rows[r][m];
            byRow.insert(byRow.end(), rows[r].begin(), rows[r].end());
            // Row numbers are 1-based, as the core takes and returns them, while positions in this
            // list are 0-based.
            considered.push_back(static_cast<int32_t>(r + 1));
        }
    }
    // The result only points into this Rows, which must outlive it and not be settled again while
    // it is in use. cutStart is a 0-based position in considered: 2 means that rows 1 and 2 are in
    // whole fronts and the cut front starts at row 3. The gathered flag has to agree with the
    // layout passed.
    NicheCandidates candidates(int32_t cutStart, bool gathered = false) const {
        return {gathered ? byRow.data() : values.data(), static_cast<int32_t>(rows.size()), columns,
                considered.data(), static_cast<int32_t>(rows.size()), cutStart, gathered};
    }
};

// Directions, column-major as ReferenceSet holds them.
std::vector<double> columnMajor(const std::vector<std::vector<double>> &points, int32_t columns) {
    // Direction h keeps its objectives points.size() apart, so {{1, 0}, {0.5, 0.5}, {0, 1}}
    // becomes 1, 0.5, 0, 0, 0.5, 1.
    std::vector<double> out(points.size() * columns);
    for (size_t h = 0; h < points.size(); ++h)
        for (int32_t m = 0; m < columns; ++m) out[h + m * points.size()] = points[h][m];
    return out;
}

// Storage behind a NicheMemory, in the state before any generation: the ideal at infinity and the
// worst at minus infinity, so that any finite value replaces them, and extremes of NaN with the
// flag false. The inner memory holds raw pointers into the three vectors, so whoever replaces a
// vector has to set the pointers again.
struct Memory {
    std::vector<double> ideal, worst, extremes;
    NicheMemory memory;
    explicit Memory(int32_t columns)
        : ideal(columns, INFINITY), worst(columns, -INFINITY), extremes(columns * columns, NAN) {
        memory = {ideal.data(), worst.data(), extremes.data(), false};
    }
    // Objective m of extreme point i. The table is square and column-major, and ideal.size()
    // stands in for its number of rows.
    double extreme(int32_t i, int32_t m) const { return extremes[i + m * ideal.size()]; }
};

// One case of the DEAP table. The rows, cut, reference lines and the optional memory of an earlier
// generation are inputs; ideal, worst, extremes, divisor, niche and distance are what each step is
// expected to give. Niche numbers are 0-based indexes into reference, unlike row numbers.
struct DeapCase {
    std::string name;
    Rows rows;
    int32_t cut = 0;
    std::vector<std::vector<double>> reference;
    bool hasMemory = false;
    std::vector<double> memoryIdeal, memoryWorst;
    std::vector<std::vector<double>> memoryExtremes;
    std::vector<double> ideal, worst, divisor, distance;
    std::vector<std::vector<double>> extremes;
    std::vector<int32_t> niche;
};

// Takes what is left of the line after its keyword. Words go through std::stod rather than
// straight from the stream because stod also accepts inf and nan; it throws on a word that is no
// number.
std::vector<double> numbers(std::istringstream &in) {
    std::vector<double> out;
    std::string word;
    while (in >> word) out.push_back(std::stod(word));
    return out;
}

// Each line is a keyword and its values. A case line opens a case, the lines after it fill the
// newest one, and its end line settles the rows. A file that does not open only records a failure
// here and yields no cases; the caller's check on the number of cases then stops the test.
std::vector<DeapCase> readDeapCases() {
    std::ifstream file(CALVORIN_NICHING_CASES);
    EXPECT_TRUE(file.good()) << CALVORIN_NICHING_CASES;
    std::vector<DeapCase> cases;
    std::string text;
    while (std::getline(file, text)) {
        std::istringstream in(text);
        std::string key;
        if (!(in >> key) || key[0] == '#') continue;
        if (key == "case") {
            cases.emplace_back();
            in >> cases.back().name;
            continue;
        }
        DeapCase &c = cases.back();
        // The counts of rows and references are read only to step past them in the line; the real
        // sizes come from the row and reference lines themselves.
        if (key == "size") {
            int32_t rows, references;
            in >> c.rows.columns >> rows >> c.cut >> references;
        } else if (key == "row") {
            c.rows.rows.push_back(numbers(in));
        } else if (key == "reference") {
            c.reference.push_back(numbers(in));
        } else if (key == "memory") {
            std::string what;
            in >> what;
            // Any one memory line marks the case as having a past, so a case that has one needs
            // all of ideal, worst and extremes. Extremes come one point to a line, in order of
            // objective.
            c.hasMemory = true;
            if (what == "ideal") c.memoryIdeal = numbers(in);
            if (what == "worst") c.memoryWorst = numbers(in);
            if (what == "extreme") c.memoryExtremes.push_back(numbers(in));
        } else if (key == "ideal") {
            c.ideal = numbers(in);
        } else if (key == "worst") {
            c.worst = numbers(in);
        } else if (key == "extreme") {
            c.extremes.push_back(numbers(in));
        } else if (key == "divisor") {
            c.divisor = numbers(in);
        } else if (key == "niche") {
            for (double n : numbers(in)) c.niche.push_back(static_cast<int32_t>(n));
        } else if (key == "distance") {
            c.distance = numbers(in);
        } else if (key == "end") {
            // Until this line is reached the case has rows but no column-major values, and
            // candidates() would point at empty vectors.
            c.rows.settle();
        } else {
            ADD_FAILURE() << "niching_cases.txt: unknown line " << text;
        }
    }
    return cases;
}

// The tolerance is relative above 1 and absolute below it: against 200 a gap of 2e-7 passes,
// against 0.001 a gap of 1e-9. NaN on either side fails, and so do two equal infinities, whose
// difference is NaN.
bool near(double ours, double theirs) { return std::fabs(ours - theirs) <= 1e-9 * std::max(1.0, std::fabs(theirs)); }

// Runs the steps in the order the niching needs, each reading what the one before left in memory
// or divisor, so the first mismatch reported points at the step that went wrong. Ideal, worst,
// extremes and niches must match exactly; divisors and distances, which carry rounding, go through
// near().
TEST(Niching, EveryStepAsDeapComputesIt) {
    std::vector<DeapCase> cases = readDeapCases();
    // Without this, an unreadable or nearly empty table would let the loops below pass having
    // checked little or nothing.
    ASSERT_GE(cases.size(), 10u);
    // Both layouts hold the same rows, so both must lead to the same expected values.
    for (bool gathered : {false, true}) {
        for (const DeapCase &c : cases) {
            SCOPED_TRACE(c.name + (gathered ? ", gathered" : ""));
            const int32_t columns = c.rows.columns;
            NicheCandidates candidates = c.rows.candidates(c.cut, gathered);
            Memory memory(columns);
            if (c.hasMemory) {
                memory.ideal = c.memoryIdeal;
                memory.worst = c.memoryWorst;
                memory.extremes = columnMajor(c.memoryExtremes, columns);
                // Assigning the vectors may have moved their storage, so the pointers taken in the
                // constructor are taken afresh. The flag is now true because the memory holds an
                // earlier generation's values.
                memory.memory = {memory.ideal.data(), memory.worst.data(), memory.extremes.data(), true};
            }
            calvorinIdealAndWorst(&candidates, &memory.memory);
            EXPECT_EQ(memory.ideal, c.ideal);
            EXPECT_EQ(memory.worst, c.worst);

            // A fatal check, since the intercepts are computed from the extremes this call leaves
            // in memory.
            ASSERT_TRUE(calvorinExtremePoints(&candidates, &memory.memory));
            for (int32_t i = 0; i < columns; ++i)
                for (int32_t m = 0; m < columns; ++m)
                    EXPECT_EQ(memory.extreme(i, m), c.extremes[i][m]) << i << "," << m;

            std::vector<double> divisor(columns);
            ASSERT_TRUE(calvorinIntercepts(&candidates, &memory.memory, divisor.data()));
            for (int32_t m = 0; m < columns; ++m)
                EXPECT_TRUE(near(divisor[m], c.divisor[m])) << m << ": " << divisor[m];

            std::vector<double> directions = columnMajor(c.reference, columns);
            // The set borrows the directions, so the vector has to stay alive and unchanged
            // through the association.
            ReferenceSet reference = {directions.data(), static_cast<int32_t>(c.reference.size())};
            std::vector<int32_t> niche(candidates.count);
            std::vector<double> distance(candidates.count);
            ASSERT_TRUE(calvorinAssociate(&candidates, memory.ideal.data(), divisor.data(), &reference, niche.data(),
                                          distance.data()));
            for (int32_t i = 0; i < candidates.count; ++i) {
                EXPECT_TRUE(near(distance[i], c.distance[i])) << "row " << i + 1 << ": " << distance[i];
                EXPECT_EQ(niche[i], c.niche[i]) << "row " << i + 1;
            }
        }
    }
}

// Every line measured, directly: the least distance from the point to its foot
// on each line, the first on a tie.
void measureEveryLine(const std::vector<double> &point, const std::vector<std::vector<double>> &reference,
                      int32_t *niche, double *distance) {
    *niche = -1;
    for (size_t j = 0; j < reference.size(); ++j) {
        // The test compares this distance with the core's by exact equality, so the order of the
        // arithmetic is part of what is expected: each component is divided by the norm before it
        // is multiplied, and rearranging it could change the last bits.
        double norm = 0;
        for (double x : reference[j]) norm += x * x;
        norm = std::sqrt(norm);
        double along = 0;
        for (size_t k = 0; k < point.size(); ++k) along += point[k] * (reference[j][k] / norm);
        double squared = 0;
        for (size_t k = 0; k < point.size(); ++k) {
            // The foot of the point on the line, less the point. For point (1, 0) and direction
            // (1, 1), along is about 0.707, the foot is (0.5, 0.5) and the distance about 0.707.
            double gap = along * (reference[j][k] / norm) - point[k];
            squared += gap * gap;
        }
        double d = std::sqrt(squared);
        // The first line is taken whatever its distance, so a point whose squares overflow to
        // infinity on every line still gets niche 0. After that only a strictly smaller distance
        // wins, which keeps the first of equals.
        if (*niche < 0 || d < *distance) {
            *niche = static_cast<int32_t>(j);
            *distance = d;
        }
    }
}

// Association finds the nearest line without measuring every one; it must
// still give the line and distance that measuring all of them gives, on
// exact ties (rows between two lines, lines given twice, a row at the ideal
// point) and where squares overflow.
TEST(Niching, AssociationAsMeasuringEveryLine) {
    // A fixed seed, so a failure comes back with the same rows when the test is run again.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (int32_t columns : {2, 3, 5, 10}) {
        // Without the last objective in any direction, rows along its axis
        // are far from every line.
        for (bool lastMissing : {false, true}) {
            const int32_t spanned = lastMissing ? columns - 1 : columns;
            std::vector<std::vector<double>> reference;
            for (int32_t j = 0; j < 40; ++j) {
                std::vector<double> z(columns, 0.0);
                // Components fall on 0, 0.25, 0.5 or 0.75, a grid coarse enough to make parallel
                // and evenly spaced lines likely, and with them exact ties.
                for (int32_t m = 0; m < spanned; ++m) z[m] = std::floor(uniform(random) * 4) / 4;
                // Lifts one objective in turn, so no direction is all zeros and measureEveryLine
                // never divides by a zero norm. With three objectives spanned, direction 4 gets it
                // on objective 1.
                z[j % spanned] += 0.25;
                reference.push_back(z);
            }
            // A copy of the fourth line at the very end: a row nearest to both must be given the
            // earlier index.
            reference.push_back(reference[3]);
            Rows rows;
            rows.columns = columns;
            for (int32_t r = 0; r < 400; ++r) {
                std::vector<double> f(columns);
                const std::vector<double> &a = reference[random() % reference.size()];
                const std::vector<double> &b = reference[random() % reference.size()];
                // Every seventh row is scaled so far that its squares overflow a double. As 7 and
                // 5 share no factor, each of the five kinds of row below gets this scale in turn.
                double scale = r % 7 == 0 ? 1e200 : 0.5 + uniform(random);
                double na = 0, nb = 0;
                for (int32_t m = 0; m < columns; ++m) {
                    na += a[m] * a[m];
                    nb += b[m] * b[m];
                }
                // Unit vectors are needed for the sum in case 2 to halve the angle between the two
                // lines; otherwise it would lean towards the longer one.
                na = std::sqrt(na);
                nb = std::sqrt(nb);
                for (int32_t m = 0; m < columns; ++m) {
                    switch (r % 5) {
                        case 0: f[m] = uniform(random) * scale; break;
                        case 1: f[m] = a[m] * scale; break;
                        // Halfway between two lines, or nearer one of them by
                        // less than single precision can tell apart.
                        case 2:
                            f[m] = (a[m] / na + b[m] / nb) * scale * (r % 2 ? 1 + uniform(random) * 1e-9 : 1);
                            break;
                        // Just off line a, by less than 1e-9 in each objective.
                        case 3: f[m] = a[m] * scale + uniform(random) * 1e-9; break;
                        // Almost along the last axis. When no direction has that objective, the
                        // distance to every line is close to the row's whole length, and the lines
                        // differ by very little.
                        default: f[m] = m == columns - 1 ? scale : a[m] * 1e-3; break;
                    }
                }
                rows.rows.push_back(f);
            }
            // The row at the ideal point is at distance 0 from every line, so niche 0 is expected.
            rows.rows.push_back(std::vector<double>(columns, 0.0));
            rows.settle();
            NicheCandidates candidates = rows.candidates(0);
            // An ideal of 0 and divisors of 1 leave the rows unchanged by normalisation, which is
            // why measureEveryLine can be given them as they stand.
            std::vector<double> ideal(columns, 0.0), divisor(columns, 1.0);
            std::vector<double> directions = columnMajor(reference, columns);
            ReferenceSet set = {directions.data(), static_cast<int32_t>(reference.size())};
            std::vector<int32_t> niche(candidates.count);
            std::vector<double> distance(candidates.count);
            ASSERT_TRUE(
                calvorinAssociate(&candidates, ideal.data(), divisor.data(), &set, niche.data(), distance.data()));
            for (int32_t i = 0; i < candidates.count; ++i) {
                SCOPED_TRACE(testing::Message()
                             << columns << " objectives" << (lastMissing ? ", last missing" : "") << ", row " << i + 1);
                int32_t expectedNiche;
                double expectedDistance = INFINITY;
                measureEveryLine(rows.rows[i], reference, &expectedNiche, &expectedDistance);
                EXPECT_EQ(niche[i], expectedNiche);
                // Exact, not near(): a shortcut may skip lines, but the distance it reports has to
                // be the same double.
                EXPECT_EQ(distance[i], expectedDistance);
            }
        }
    }
}

// Rows on the unit simplex of two objectives, and three reference lines:
// (1, 0), (0.5, 0.5) and (0, 1).
struct Worked {
    Rows rows;
    std::vector<double> reference = columnMajor({{1, 0}, {0.5, 0.5}, {0, 1}}, 2);
    // Points into this Worked, which must outlive the set. The 3 has to follow the number of lines
    // above.
    ReferenceSet set() const { return {reference.data(), 3}; }
};

// Two-objective rows, already settled. A caller that starts from no rows and adds its own has to
// settle again.
Worked worked(const std::vector<std::vector<double>> &points) {
    Worked w;
    w.rows.columns = 2;
    w.rows.rows = points;
    w.rows.settle();
    return w;
}

// Runs the whole niching from a fresh memory and returns the 1-based rows picked from the cut
// front, in the order taken. The tests supply at least two draws for each pick.
std::vector<int32_t> survivors(const Worked &w, int32_t cutStart, int32_t pick, const std::vector<double> &draws,
                               std::vector<double> *distance = nullptr) {
    NicheCandidates candidates = w.rows.candidates(cutStart);
    ReferenceSet reference = w.set();
    Memory memory(2);
    std::vector<int32_t> picked(pick);
    // No distance is negative, so an entry still at -1 shows a row the core did not write.
    std::vector<double> d(w.rows.rows.size(), -1);
    EXPECT_TRUE(calvorinNicheSurvivors(&candidates, &reference, &memory.memory, pick, draws.data(), picked.data(),
                                       d.data()));
    if (distance) *distance = d;
    return picked;
}

TEST(Niching, WorkedByHand) {
    // Rows 1-2 are whole fronts in niches (1, 0) and (0, 1); the cut front,
    // rows 3-6, has two rows in the middle niche, which holds no member yet,
    // so its nearer one (row 4) is taken first, whatever the draws.
    Worked w = worked({{0, 1}, {1, 0}, {0.45, 0.55}, {0.5, 0.5}, {0.9, 0.1}, {0.1, 0.9}});
    // Draws near both ends of the range from 0 to 1; an outcome that is the same under both does
    // not hang on them.
    const std::vector<double> low(8, 0.0), high(8, 0.999);
    EXPECT_EQ(survivors(w, 2, 1, low), std::vector<int32_t>({4}));
    EXPECT_EQ(survivors(w, 2, 1, high), std::vector<int32_t>({4}));
    // Then all three niches hold one member: a round visits them in the order
    // drawn, each taking a random row of its own.
    EXPECT_EQ(survivors(w, 2, 4, low), std::vector<int32_t>({4, 5, 3, 6}));
    // Rows 5, 3 and 6 are each alone in their niche by now, so the sequence shows the visiting
    // order alone. Low draws go through the niches by index, (1, 0), the middle, (0, 1); high
    // draws take (0, 1) first, then (1, 0), then the middle.
    EXPECT_EQ(survivors(w, 2, 4, high), std::vector<int32_t>({4, 6, 5, 3}));

    // A row with a NaN has no niche and is taken only when no niche has rows.
    Worked nan = worked({{0, 1}, {NAN, 0.5}, {0.5, 0.5}});
    std::vector<double> distance;
    EXPECT_EQ(survivors(nan, 1, 2, low, &distance), std::vector<int32_t>({3, 2}));
    // The row without a niche is reported at infinity, not NaN.
    EXPECT_EQ(distance[1], INFINITY);
    // The ideal is (0, 0.5), so row 3 becomes (0.5, 0), which lies on line (1, 0).
    EXPECT_EQ(distance[2], 0.0);
}

// Over random populations and draws: every pick a distinct row of the cut
// front, and the niches left with rows never poorer by more than one than a
// niche that was given one.
TEST(Niching, TakesEachRowOnceAndFillsTheEmptiestNiches) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (int trial = 0; trial < 200; ++trial) {
        Worked w = worked({});
        int32_t rows = 2 + static_cast<int32_t>(random() % 40);
        for (int32_t r = 0; r < rows; ++r) {
            double x = std::floor(uniform(random) * 8) / 8;  // ties in niche and distance
            // The shift of 0, 0.25 or 0.5 spreads rows above the simplex line, so rows with equal
            // x still differ in niche or distance.
            w.rows.rows.push_back({x, 1 - x + (r % 3) * 0.25});
        }
        w.rows.settle();
        int32_t cutStart = static_cast<int32_t>(random() % rows);
        // At least one row lies in the cut front and no more are asked for than it holds: with 10
        // rows and cutStart 7, pick is 1 to 3.
        int32_t pick = 1 + static_cast<int32_t>(random() % (rows - cutStart));
        std::vector<double> draws(2 * pick);
        for (double &d : draws) d = uniform(random);

        NicheCandidates candidates = w.rows.candidates(cutStart);
        ReferenceSet reference = w.set();
        Memory memory(2);
        std::vector<double> divisor(2);
        // The steps are called one by one, not through calvorinNicheSurvivors, because the checks
        // below need the niche of every row.
        calvorinIdealAndWorst(&candidates, &memory.memory);
        ASSERT_TRUE(calvorinExtremePoints(&candidates, &memory.memory));
        ASSERT_TRUE(calvorinIntercepts(&candidates, &memory.memory, divisor.data()));
        std::vector<int32_t> niche(rows);
        std::vector<double> distance(rows);
        ASSERT_TRUE(calvorinAssociate(&candidates, memory.ideal.data(), divisor.data(), &reference, niche.data(),
                                      distance.data()));
        std::vector<int32_t> picked(pick);
        ASSERT_TRUE(calvorinNiche(&candidates, niche.data(), distance.data(), 3, pick, draws.data(), picked.data()));

        std::set<int32_t> distinct(picked.begin(), picked.end());
        ASSERT_EQ(distinct.size(), picked.size());
        // count ends as each niche's members after the picks, from whole fronts and picked rows
        // alike; left counts the cut front's rows that were passed over.
        std::vector<int32_t> count(3, 0), left(3, 0);
        for (int32_t i = 0; i < rows; ++i) {
            bool taken = distinct.count(i + 1) > 0;
            if (i < cutStart) {
                EXPECT_FALSE(taken);
            }
            // Every row here is finite and so has a niche to index by.
            if (i < cutStart || taken) ++count[niche[i]];
            if (i >= cutStart && !taken) ++left[niche[i]];
        }
        int32_t richest = 0;
        // The fullest niche among those that were given a row. Niches filled only by whole fronts
        // do not count, as the picks had no say in them.
        for (int32_t p : picked) richest = std::max(richest, count[niche[p - 1]]);
        for (int32_t j = 0; j < 3; ++j)
            if (left[j] > 0) {
                // If a niche given a row ended with 3 members while one with rows to spare stood
                // at 1, its last row was added at 2 members and should have gone to the poorer
                // one. A gap of one is fine, since a round may stop midway.
                EXPECT_GE(count[j], richest - 1) << "trial " << trial;
            }
    }
}

// Rows 1-3 form the first front, 4-6 the second, 7 the third.
const std::vector<std::vector<double>> layered = {{0, 1}, {0.5, 0.5}, {1, 0}, {0.2, 1.5}, {1.2, 1.2},
                                                  {1.5, 0.2}, {2, 2}};

// What calvorinSelectReference returned and wrote. chosen has one entry per survivor; rank and
// distance have one per row of layered.
struct Selected {
    SelectOutcome outcome;
    std::vector<int32_t> chosen, rank;
    std::vector<double> distance;
};

// Selects from layered with a fresh memory and all draws at 0.5. An empty violation is passed as
// null, meaning no constraints; otherwise it holds one value per row, in a single column.
Selected selectReference(int32_t survivors, const std::vector<double> &violation = {}) {
    Worked w = worked(layered);
    ReferenceSet reference = w.set();
    Memory memory(2);
    // One more than two per survivor, so the vector has an element to point at even when no
    // survivors are asked for.
    const std::vector<double> draws(2 * survivors + 1, 0.5);
    Selected s{SELECT_DONE, std::vector<int32_t>(survivors), std::vector<int32_t>(7), std::vector<double>(7)};
    s.outcome = calvorinSelectReference(w.rows.values.data(), 7, 2, violation.empty() ? nullptr : violation.data(), 1,
                                        survivors, &reference, &memory.memory, draws.data(), s.chosen.data(),
                                        s.rank.data(), s.distance.data());
    return s;
}

TEST(Niching, SelectsWholeFrontsThenNiches) {
    Selected four = selectReference(4);
    ASSERT_EQ(four.outcome, SELECT_DONE);
    EXPECT_EQ(four.rank, std::vector<int32_t>({1, 1, 1, 2, 2, 2, 3}));
    // The first front whole, then one row of the second, by niching.
    ASSERT_EQ(four.chosen.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(four.chosen.begin(), four.chosen.begin() + 3), std::vector<int32_t>({1, 2, 3}));
    // Only the front is checked, as which of its rows is taken is the niching's business and is
    // tested above.
    EXPECT_GE(four.chosen[3], 4);
    EXPECT_LE(four.chosen[3], 6);
    EXPECT_EQ(four.distance[6], INFINITY);  // behind the cut front
    for (int r = 0; r < 6; ++r) EXPECT_LT(four.distance[r], INFINITY) << r;

    // An exact fit takes the fronts whole; no survivors reads nothing.
    EXPECT_EQ(selectReference(6).chosen, std::vector<int32_t>({1, 2, 3, 4, 5, 6}));
    Selected none = selectReference(0);
    EXPECT_EQ(none.outcome, SELECT_DONE);
    // With nothing to select no row is associated with a line, so each distance stays at infinity.
    EXPECT_EQ(none.distance, std::vector<double>(7, INFINITY));
    // Constraints decide the fronts: only row 7 is feasible.
    Selected constrained = selectReference(1, {1, 1, 1, 1, 1, 1, 0});
    EXPECT_EQ(constrained.chosen, std::vector<int32_t>({7}));
    // Rows 1 to 6 violate equally and share rank 2, although row 1 dominates row 4 in the
    // objectives: between infeasible rows only the violation counts.
    EXPECT_EQ(constrained.rank, std::vector<int32_t>({2, 2, 2, 2, 2, 2, 1}));
    // Eight survivors cannot come from seven rows.
    EXPECT_EQ(selectReference(8).outcome, SELECT_BAD_INPUT);
}

TEST(Niching, FailedAllocationsLeaveNothingBehind) {
    // Lets one more allocation succeed on each pass, so each allocation in the selection gets its
    // turn to fail. The only way out is the first run that completes.
    for (int64_t successes = 0;; ++successes) {
        failAllocationAfter(successes);
        SelectOutcome outcome = selectReference(4).outcome;
        // Switches the failures off before the checks, which should not run under them.
        failAllocationAfter(-1);
        EXPECT_EQ(liveBlocks(), 0);
        if (outcome == SELECT_DONE) break;
        EXPECT_EQ(outcome, SELECT_OUT_OF_MEMORY);
    }

}

}  // namespace
