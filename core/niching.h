// NSGA-III's survival at the cut front (Deb and Jain, IEEE Transactions on
// Evolutionary Computation 18(4), 2014): the rows of the whole fronts stay,
// and the cut front is thinned by niching around reference directions in
// normalised objective space. C linkage and no C++ run time, as the sort.
//
// The steps, each a function of its own so that each can be held against
// DEAP's selNSGA3 on the same rows:
//   ideal point      the least value of each objective (and the memory's)
//   extreme points   per objective, the row least by the achievement
//                    scalarising function with weight 1 there, 1e-6 elsewhere
//   intercepts       of the hyperplane through the extreme points, with the
//                    fallbacks when it is degenerate
//   association      each row to the reference line nearest to it
//   niching          the cut front's rows, one niche at a time
//
// Matrices are column-major as MATLAB holds them: value (i, m) of a matrix of
// r rows at [i + m * r]. Only rows whose objectives are all finite take part
// in the ideal, worst and extreme points and in association; the others have
// no niche and are taken last (see calvorinNiche).
#ifndef CALVORIN_NICHING_H
#define CALVORIN_NICHING_H

#include "selection.h"

#ifdef __cplusplus
extern "C" {
#endif

// What one generation hands the next (the paper's algorithm keeps the ideal
// and extreme points; DEAP's return_memory also the worst point). Each array
// is the caller's, columns entries (extremes columns x columns, extreme point
// i in row i). A fresh memory has ideal +Inf, worst -Inf and no extremes.
typedef struct NicheMemory {
    double *ideal;
    double *worst;
    double *extremes;
    bool hasExtremes;
} NicheMemory;

// The rows NSGA-III chooses among, S_t: considered[0 ... count - 1] are row
// numbers of values (rows x columns), the whole fronts first and from
// considered[cutStart] on the cut front. When gathered, values instead holds
// candidate i's objectives at [i * columns + m] (considered still names its
// row).
typedef struct NicheCandidates {
    const double *values;
    int32_t rows;
    int32_t columns;
    const int32_t *considered;
    int32_t count;
    int32_t cutStart;
    bool gathered;
} NicheCandidates;

// Reference directions: count x columns, one direction a row, none zero.
typedef struct ReferenceSet {
    const double *points;
    int32_t count;
} ReferenceSet;

// Updates memory->ideal and memory->worst by every candidate with finite
// objectives.
void calvorinIdealAndWorst(const NicheCandidates *candidates, NicheMemory *memory);

// memory->extremes: for each objective i, the point least by
// max(f_i - ideal_i, 1e6 * (f_m - ideal_m) for m != i) among the candidates
// with finite objectives and the memory's extremes (the first one on a tie, the
// candidates before the memory); sets hasExtremes when there was any. False
// only when memory runs out.
bool calvorinExtremePoints(const NicheCandidates *candidates, NicheMemory *memory);

// The divisor of each objective's normalisation, translated by the ideal point
// (columns entries): the intercepts of the hyperplane through the extreme
// points when they solve, fit and fall within the worst point; the worst point
// when the extreme points are linearly dependent; otherwise the greatest value
// among the candidates. A divisor that is not positive becomes 1. False only
// when memory runs out.
bool calvorinIntercepts(const NicheCandidates *candidates, const NicheMemory *memory, double *divisor);

// niche[i] and distance[i] for candidate i: the reference line nearest to its
// normalised objectives (the first on a tie) and its distance from it; -1 and
// Inf for a candidate without finite objectives. False only when memory runs
// out.
bool calvorinAssociate(const NicheCandidates *candidates, const double *ideal, const double *divisor,
                       const ReferenceSet *reference, int32_t *niche, double *distance);

// Chooses pick rows of the cut front into picked, in the order taken: while
// some niche holds a cut-front row not yet taken, the niches with the fewest
// members so far (whole fronts and rows taken) are visited in a random order,
// each taking its nearest row when it has no member yet and a random one
// otherwise; then rows without a niche, in their order in considered. draws
// holds 2 * pick uniform numbers in [0, 1), consumed in order. False only
// when memory runs out.
bool calvorinNiche(const NicheCandidates *candidates, const int32_t *niche, const double *distance,
                   int32_t referenceCount, int32_t pick, const double *draws, int32_t *picked);

// All of the above: updates memory, writes distance[r - 1] for every
// considered row r, and the pick rows taken from the cut front to picked.
bool calvorinNicheSurvivors(const NicheCandidates *candidates, const ReferenceSet *reference, NicheMemory *memory,
                            int32_t pick, const double *draws, int32_t *picked, double *distance);

// NSGA-III's survivors, as calvorinSelect chooses NSGA-II's: the same fronts
// (with violation as calvorinSelect takes it) and the same whole fronts in
// ascending row number, then the pick rows calvorinNiche takes from the cut
// front, in the order taken. S_t is the whole fronts and the cut front, each
// in ascending row number. rank receives every row's front number, distance
// every row's distance to its reference line (Inf behind the cut front, and
// for every row when survivors is 0). draws holds 2 * survivors uniform
// numbers in [0, 1), of which the niching reads at most twice as many as it
// picks. memory is updated unless survivors is 0. reference has as many
// columns as values.
SelectOutcome calvorinSelectReference(const double *values, int32_t rows, int32_t columns, const double *violation,
                                      int32_t violationColumns, int32_t survivors, const ReferenceSet *reference,
                                      NicheMemory *memory, const double *draws, int32_t *chosen, int32_t *rank,
                                      double *distance);

#ifdef __cplusplus
}
#endif

#endif
