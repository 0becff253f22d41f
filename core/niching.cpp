#include "niching.h"

#include "memory.h"
#include "selectionparts.h"

// DEAP's selNSGA3 is the executable reference for every step but two, where
// it departs from the paper's algorithm:
//   - normalisation divides the objectives, translated by the ideal point, by
//     the intercepts of the same translated hyperplane; DEAP subtracts the
//     ideal point from those intercepts a second time, which changes the
//     result whenever the ideal point is not zero;
//   - niching takes each row at most once; DEAP draws a niche's member from
//     all of its rows, taken ones included, so that a row can be chosen twice.

namespace {

// Candidate i's objectives: objectiveStride(c) apart from rowOf(c, i) on.
inline const double *rowOf(const NicheCandidates *c, int32_t i) {
    return c->gathered ? c->values + (size_t)i * (size_t)c->columns : c->values + (c->considered[i] - 1);
}

inline size_t objectiveStride(const NicheCandidates *c) { return c->gathered ? 1 : (size_t)c->rows; }

inline double value(const NicheCandidates *c, int32_t i, int32_t m) {
    return rowOf(c, i)[(size_t)m * objectiveStride(c)];
}

inline bool finiteValue(double x) { return x - x == 0.0; }

bool finiteRow(const NicheCandidates *c, int32_t i) {
    for (int32_t m = 0; m < c->columns; ++m)
        if (!finiteValue(value(c, i, m))) return false;
    return true;
}

inline double absolute(double x) { return x < 0 ? -x : x; }

// Solves a x = b in place (a: n x n, column-major; x replaces b) by Gaussian
// elimination with partial pivoting, as LAPACK's dgesv does; false when a
// pivot is zero.
bool solve(double *a, double *b, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        int32_t pivot = k;
        for (int32_t i = k + 1; i < n; ++i)
            if (absolute(a[i + k * n]) > absolute(a[pivot + k * n])) pivot = i;
        if (a[pivot + k * n] == 0.0) return false;
        if (pivot != k) {
            for (int32_t j = 0; j < n; ++j) {
                double t = a[k + j * n];
                a[k + j * n] = a[pivot + j * n];
                a[pivot + j * n] = t;
            }
            double t = b[k];
            b[k] = b[pivot];
            b[pivot] = t;
        }
        for (int32_t i = k + 1; i < n; ++i) {
            double factor = a[i + k * n] / a[k + k * n];
            for (int32_t j = k + 1; j < n; ++j) a[i + j * n] -= factor * a[k + j * n];
            b[i] -= factor * b[k];
        }
    }
    for (int32_t k = n - 1; k >= 0; --k) {
        double sum = b[k];
        for (int32_t j = k + 1; j < n; ++j) sum -= a[k + j * n] * b[j];
        b[k] = sum / a[k + k * n];
    }
    return true;
}

enum Plane { PLANE_FITS, PLANE_DEPENDENT, PLANE_OUTSIDE };

// Where the hyperplane through the extreme points, translated by the ideal
// point, meets each axis (divisor), and whether DEAP would take it: the
// system solves, its solution fits (numpy.allclose), every intercept exceeds
// 1e-6 and none lies beyond the worst point.
Plane hyperplane(const NicheMemory *memory, int32_t columns, double *work, double *divisor) {
    double *a = work;
    double *x = work + (size_t)columns * columns;
    for (int32_t i = 0; i < columns; ++i) {
        for (int32_t m = 0; m < columns; ++m)
            a[i + m * columns] = memory->extremes[i + m * columns] - memory->ideal[m];
        x[i] = 1.0;
    }
    if (!solve(a, x, columns)) return PLANE_DEPENDENT;
    bool fits = true;
    for (int32_t i = 0; i < columns; ++i) {
        double sum = 0;
        for (int32_t m = 0; m < columns; ++m) sum += (memory->extremes[i + m * columns] - memory->ideal[m]) * x[m];
        // numpy.allclose's defaults, rtol 1e-5 and atol 1e-8, against 1.
        if (!(absolute(sum - 1.0) <= 1e-8 + 1e-5)) fits = false;
    }
    for (int32_t m = 0; m < columns; ++m) {
        divisor[m] = 1.0 / x[m];
        if (divisor[m] <= 1e-6 || divisor[m] + memory->ideal[m] > memory->worst[m]) fits = false;
    }
    return fits ? PLANE_FITS : PLANE_OUTSIDE;
}

}  // namespace

extern "C" void calvorinIdealAndWorst(const NicheCandidates *candidates, NicheMemory *memory) {
    for (int32_t i = 0; i < candidates->count; ++i) {
        if (!finiteRow(candidates, i)) continue;
        // Selections rather than branches: the compiler makes them min and max.
        for (int32_t m = 0; m < candidates->columns; ++m) {
            const double v = value(candidates, i, m);
            memory->ideal[m] = v < memory->ideal[m] ? v : memory->ideal[m];
            memory->worst[m] = v > memory->worst[m] ? v : memory->worst[m];
        }
    }
}

namespace {

// The achievement scalarising function of point p (its objectives stride
// apart) for every objective axis, as DEAP computes it: the greatest
// translated value, the others weighted 1e6. Scaling by 1e6 keeps the order
// of values, so the others' greatest, scaled, is what the axis weighs them
// at: two passes over the point do for all axes.
void achievements(const double *p, size_t stride, const double *ideal, int32_t columns, double *translated,
                  double *score) {
    // score[m] first holds the greatest translated value after m, then the
    // greatest before it joins in: no branch on the data.
    double after = -__builtin_inf();
    for (int32_t m = columns - 1; m >= 0; --m) {
        translated[m] = p[(size_t)m * stride] - ideal[m];
        score[m] = after;
        after = translated[m] > after ? translated[m] : after;
    }
    double before = -__builtin_inf();
    for (int32_t axis = 0; axis < columns; ++axis) {
        const double others = (before > score[axis] ? before : score[axis]) * 1e6;
        score[axis] = translated[axis] > others ? translated[axis] : others;
        before = translated[axis] > before ? translated[axis] : before;
    }
}

}  // namespace

extern "C" bool calvorinExtremePoints(const NicheCandidates *candidates, NicheMemory *memory) {
    const int32_t columns = candidates->columns;
    const size_t square = (size_t)columns * columns;
    // Each objective's least achievement so far and where it lies: candidate
    // i as i, the memory's extreme e as -2 - e, none as -1. The memory's
    // extremes come after the candidates, so that they win no tie.
    double *found = (double *)calvorinAllocateMemory((square + 3 * (size_t)columns) * sizeof(double) +
                                                     (size_t)columns * sizeof(int32_t));
    if (found == nullptr) return false;
    double *least = found + square;
    double *translated = least + columns;
    double *score = translated + columns;
    int32_t *from = (int32_t *)(score + columns);
    for (int32_t axis = 0; axis < columns; ++axis) from[axis] = -1;
    const int32_t extremes = memory->hasExtremes ? columns : 0;
    for (int32_t i = 0; i < candidates->count + extremes; ++i) {
        const bool candidate = i < candidates->count;
        if (candidate && !finiteRow(candidates, i)) continue;
        if (candidate)
            achievements(rowOf(candidates, i), objectiveStride(candidates), memory->ideal, columns, translated, score);
        else
            achievements(memory->extremes + (i - candidates->count), (size_t)columns, memory->ideal, columns,
                         translated, score);
        for (int32_t axis = 0; axis < columns; ++axis)
            if (from[axis] == -1 || score[axis] < least[axis]) {
                least[axis] = score[axis];
                from[axis] = candidate ? i : -2 - (i - candidates->count);
            }
    }
    const bool any = columns > 0 && from[0] != -1;
    for (int32_t axis = 0; any && axis < columns; ++axis) {
        const bool candidate = from[axis] >= 0;
        const double *point = candidate ? rowOf(candidates, from[axis]) : memory->extremes + (-2 - from[axis]);
        const size_t apart = candidate ? objectiveStride(candidates) : (size_t)columns;
        for (int32_t m = 0; m < columns; ++m) found[axis + (size_t)m * columns] = point[(size_t)m * apart];
    }
    if (any) {
        for (size_t i = 0; i < square; ++i) memory->extremes[i] = found[i];
        memory->hasExtremes = true;
    }
    calvorinReleaseMemory(found);
    return true;
}

extern "C" bool calvorinIntercepts(const NicheCandidates *candidates, const NicheMemory *memory, double *divisor) {
    const int32_t columns = candidates->columns;
    Plane plane = PLANE_DEPENDENT;
    if (memory->hasExtremes) {
        double *work = (double *)calvorinAllocateMemory(((size_t)columns * columns + columns) * sizeof(double));
        if (work == nullptr) return false;
        plane = hyperplane(memory, columns, work, divisor);
        calvorinReleaseMemory(work);
    }
    if (plane == PLANE_DEPENDENT) {
        for (int32_t m = 0; m < columns; ++m) divisor[m] = memory->worst[m] - memory->ideal[m];
    } else if (plane == PLANE_OUTSIDE) {
        for (int32_t m = 0; m < columns; ++m) divisor[m] = -__builtin_inf();
        for (int32_t i = 0; i < candidates->count; ++i) {
            if (!finiteRow(candidates, i)) continue;
            for (int32_t m = 0; m < columns; ++m)
                if (value(candidates, i, m) > divisor[m]) divisor[m] = value(candidates, i, m);
        }
        for (int32_t m = 0; m < columns; ++m) divisor[m] -= memory->ideal[m];
    }
    // An objective that does not vary among the candidates normalises to 0
    // whatever it is divided by.
    for (int32_t m = 0; m < columns; ++m)
        if (!(divisor[m] > 0) || !finiteValue(divisor[m])) divisor[m] = 1.0;
    return true;
}

namespace {

// The distance from point to the line through the unit vector u (its
// objectives h apart), given the projection's length along it, as DEAP
// computes it: from the point to its foot on the line.
double lineDistance(const double *point, const double *u, size_t h, size_t m, double along) {
    double squared = 0;
    for (size_t k = 0; k < m; ++k) {
        double gap = along * u[k * h] - point[k];
        squared += gap * gap;
    }
    return __builtin_sqrt(squared);
}

// The nearest line is the one of longest projection (d^2 = |p|^2 - along^2),
// which needs no square root per line. Of the lines given (index[i], or i
// when index is null, with projection along[i]), only those whose
// projections come within rounding of the longest get the distance worked
// out in full, so that the line and distance are those of measuring every
// line, ties to the first. A threshold lost to overflow measures them all.
void nearestOf(const double *point, double length, const double *unit, size_t h, size_t m, const int32_t *index,
               const double *along, int32_t count, int32_t *niche, double *distance) {
    const double slack = 32.0 * (double)(m + 1) * 2.220446049250313e-16;
    double longest = 0;
    for (int32_t i = 0; i < count; ++i)
        if (along[i] * along[i] > longest) longest = along[i] * along[i];
    const double threshold = longest - slack * length * length;
    *niche = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (along[i] * along[i] < threshold) continue;
        const int32_t j = index ? index[i] : i;
        const double d = lineDistance(point, unit + j, h, m, along[i]);
        if (*niche < 0 || d < *distance || (d == *distance && j < *niche)) {
            *niche = j;
            *distance = d;
        }
    }
}

// Every direction's projection length for one point: a pass of multiply-adds
// over contiguous memory for each objective, which the compiler vectorises.
void projections(const double *point, const double *unit, size_t h, size_t m, double *along) {
    for (size_t j = 0; j < h; ++j) along[j] = point[0] * unit[j];
    for (size_t k = 1; k < m; ++k) {
        const double *u = unit + k * h;
        const double p = point[k];
        for (size_t j = 0; j < h; ++j) along[j] += p * u[j];
    }
}

// Screening in single precision: four lanes where a double has two, so that
// a row's projections on every direction cost half as much. Vector types of
// the compiler (GCC's, which Clang shares) keep the pass vectorised on every
// target; loads and stores go through memcpy, which takes any alignment.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));
const size_t kLanes = 4;
// Directions screened together: four independent sums keep the adds from
// waiting on one another.
const size_t kBlock = 4 * kLanes;

inline Lanes loadLanes(const float *p) {
    Lanes v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

inline Lanes larger(Lanes a, Lanes b) { return a > b ? a : b; }

// along[j] for every direction j (unit: objective k's values at k * stride,
// blocks of kBlock directions padded with zeros), and the longest of them.
float screen(const float *point, const float *unit, size_t blocks, size_t stride, size_t m, float *along) {
    Lanes longest = {0, 0, 0, 0};
    for (size_t b = 0; b < blocks; ++b) {
        const float *u = unit + b * kBlock;
        const Lanes first = {point[0], point[0], point[0], point[0]};
        Lanes sum[4];
        for (size_t q = 0; q < 4; ++q) sum[q] = first * loadLanes(u + q * kLanes);
        for (size_t k = 1; k < m; ++k) {
            const float *uk = u + k * stride;
            const Lanes p = {point[k], point[k], point[k], point[k]};
            for (size_t q = 0; q < 4; ++q) sum[q] += p * loadLanes(uk + q * kLanes);
        }
        __builtin_memcpy(along + b * kBlock, sum, sizeof sum);
        longest = larger(longest, larger(larger(sum[0], sum[1]), larger(sum[2], sum[3])));
    }
    float lanes[kLanes];
    __builtin_memcpy(lanes, &longest, sizeof lanes);
    float most = 0;
    for (size_t t = 0; t < kLanes; ++t)
        if (lanes[t] > most) most = lanes[t];
    return most;
}

// Appends to seen the directions whose screened projection reaches floor,
// skipping blocks in which none does.
int32_t screenedFrom(const float *along, size_t blocks, size_t h, float floor, int32_t *seen) {
    const Lanes reach = {floor, floor, floor, floor};
    int32_t count = 0;
    for (size_t b = 0; b < blocks; ++b) {
        const float *a = along + b * kBlock;
        const LaneMask any = (loadLanes(a) >= reach) | (loadLanes(a + kLanes) >= reach) |
                             (loadLanes(a + 2 * kLanes) >= reach) | (loadLanes(a + 3 * kLanes) >= reach);
        if ((any[0] | any[1] | any[2] | any[3]) == 0) continue;
        for (size_t t = 0; t < kBlock; ++t)
            if (a[t] >= floor && b * kBlock + t < h) seen[count++] = (int32_t)(b * kBlock + t);
    }
    return count;
}

// Direction j's projection in double precision: the sum projections makes,
// term by term in the same order.
double projection(const double *point, const double *unit, size_t h, size_t m, size_t j) {
    double along = point[0] * unit[j];
    for (size_t k = 1; k < m; ++k) along += point[k] * unit[k * h + j];
    return along;
}

}  // namespace

extern "C" bool calvorinAssociate(const NicheCandidates *candidates, const double *ideal, const double *divisor,
                                  const ReferenceSet *reference, int32_t *niche, double *distance) {
    const int32_t columns = candidates->columns;
    const size_t m = (size_t)columns;
    const size_t h = (size_t)reference->count;
    const size_t blocks = (h + kBlock - 1) / kBlock;
    const size_t stride = blocks * kBlock;
    // Each direction made a unit vector once, kept objective by objective as
    // the directions come (unit[k * h + j]), and once more in single
    // precision for screening; each row normalised once.
    char *block = (char *)calvorinAllocateMemory((h * m + 2 * h + m) * sizeof(double) +
                                                 (stride * m + stride + m) * sizeof(float) + h * sizeof(int32_t));
    if (block == nullptr) return false;
    double *unit = (double *)block;
    double *along = unit + h * m;
    double *seenAlong = along + h;
    double *point = seenAlong + h;
    float *unitScreen = (float *)(point + m);
    float *alongScreen = unitScreen + stride * m;
    float *pointScreen = alongScreen + stride;
    int32_t *seen = (int32_t *)(pointScreen + m);

    bool nonnegative = true;
    for (size_t k = 0; k < m; ++k)
        for (size_t j = h; j < stride; ++j) unitScreen[k * stride + j] = 0;
    for (size_t j = 0; j < h; ++j) {
        double norm = 0;
        for (size_t k = 0; k < m; ++k) {
            norm += reference->points[j + k * h] * reference->points[j + k * h];
            nonnegative = nonnegative && reference->points[j + k * h] >= 0;
        }
        norm = __builtin_sqrt(norm);
        for (size_t k = 0; k < m; ++k) {
            unit[k * h + j] = reference->points[j + k * h] / norm;
            unitScreen[k * stride + j] = (float)unit[k * h + j];
        }
    }
    // Single-precision projections err by at most (m + 3) 2^-24 |p|: the
    // lines screened within four times that of the longest (twice what is
    // needed) hold every line within rounding of it in double precision,
    // provided the longest is not near zero. Rows translated by the ideal
    // point are nonnegative, so with nonnegative directions no projection is
    // negative.
    const double margin = 4.0 * (double)(m + 3) * 5.9604644775390625e-8;
    for (int32_t i = 0; i < candidates->count; ++i) {
        niche[i] = -1;
        distance[i] = __builtin_inf();
        if (!finiteRow(candidates, i)) continue;
        // Apart, the divisions vectorise; the sum would hold them back.
        for (int32_t k = 0; k < columns; ++k) point[k] = (value(candidates, i, k) - ideal[k]) / divisor[k];
        double squared = 0;
        for (int32_t k = 0; k < columns; ++k) squared += point[k] * point[k];
        const double length = __builtin_sqrt(squared);
        if (nonnegative && length >= 1e-30 && length <= 1e30) {
            for (size_t k = 0; k < m; ++k) pointScreen[k] = (float)point[k];
            const double longest = screen(pointScreen, unitScreen, blocks, stride, m, alongScreen);
            if (longest >= 0.02 * length) {
                const int32_t count = screenedFrom(alongScreen, blocks, h, (float)(longest - margin * length), seen);
                for (int32_t c = 0; c < count; ++c) seenAlong[c] = projection(point, unit, h, m, (size_t)seen[c]);
                nearestOf(point, length, unit, h, m, seen, seenAlong, count, niche + i, distance + i);
                continue;
            }
        }
        // Far from every line, or beyond single precision's range: every
        // line in double precision.
        projections(point, unit, h, m, along);
        nearestOf(point, length, unit, h, m, nullptr, along, (int32_t)h, niche + i, distance + i);
    }
    calvorinReleaseMemory(block);
    return true;
}

namespace {

// The cut front's rows by niche: niche j's not yet taken are
// member[first[j] ... first[j] + left[j] - 1], positions in considered.
struct NicheLists {
    int32_t *first;
    int32_t *left;
    int32_t *count;  // members so far: whole fronts and rows taken
    int32_t *member;
    int32_t *visit;  // the niches of one round
};

inline int32_t drawBelow(const double *draws, int32_t *used, int32_t bound) {
    int32_t k = (int32_t)(draws[(*used)++] * bound);
    return k < bound ? k : bound - 1;
}

// Takes one row of niche j: its nearest while it has no member, else a random
// one; returns its position in considered.
int32_t takeFrom(NicheLists *lists, int32_t j, const double *distance, const double *draws, int32_t *used) {
    int32_t *rows = lists->member + lists->first[j];
    int32_t k = 0;
    if (lists->count[j] == 0) {
        for (int32_t i = 1; i < lists->left[j]; ++i)
            if (distance[rows[i]] < distance[rows[k]]) k = i;
    } else {
        k = drawBelow(draws, used, lists->left[j]);
    }
    int32_t taken = rows[k];
    rows[k] = rows[--lists->left[j]];
    ++lists->count[j];
    return taken;
}

}  // namespace

extern "C" bool calvorinNiche(const NicheCandidates *candidates, const int32_t *niche, const double *distance,
                              int32_t referenceCount, int32_t pick, const double *draws, int32_t *picked) {
    const int32_t h = referenceCount;
    const int32_t cut = candidates->count - candidates->cutStart;
    int32_t *block = (int32_t *)calvorinAllocateZeroed((size_t)4 * h + (size_t)cut + 1, sizeof(int32_t));
    if (block == nullptr) return false;
    NicheLists lists = {block, block + h, block + 2 * (size_t)h, block + 4 * (size_t)h, block + 3 * (size_t)h};
    for (int32_t i = 0; i < candidates->cutStart; ++i)
        if (niche[i] >= 0) ++lists.count[niche[i]];
    for (int32_t i = candidates->cutStart; i < candidates->count; ++i)
        if (niche[i] >= 0) ++lists.left[niche[i]];
    for (int32_t j = 1; j < h; ++j) lists.first[j] = lists.first[j - 1] + lists.left[j - 1];
    for (int32_t j = 0; j < h; ++j) lists.left[j] = 0;
    for (int32_t i = candidates->cutStart; i < candidates->count; ++i)
        if (niche[i] >= 0) lists.member[lists.first[niche[i]] + lists.left[niche[i]]++] = i;

    int32_t taken = 0, used = 0;
    while (taken < pick) {
        // One round: the niches that still hold rows, with the fewest members.
        int32_t fewest = -1, round = 0;
        for (int32_t j = 0; j < h; ++j) {
            if (lists.left[j] == 0) continue;
            if (fewest < 0 || lists.count[j] < fewest) {
                fewest = lists.count[j];
                round = 0;
            }
            if (lists.count[j] == fewest) lists.visit[round++] = j;
        }
        if (round == 0) break;
        // Visited in a random order, drawn as each is taken (a partial
        // Fisher-Yates shuffle), as many as are still wanted.
        for (int32_t v = 0; v < round && taken < pick; ++v) {
            int32_t k = v + drawBelow(draws, &used, round - v);
            int32_t j = lists.visit[k];
            lists.visit[k] = lists.visit[v];
            lists.visit[v] = j;
            picked[taken++] = candidates->considered[takeFrom(&lists, j, distance, draws, &used)];
        }
    }
    for (int32_t i = candidates->cutStart; i < candidates->count && taken < pick; ++i)
        if (niche[i] < 0) picked[taken++] = candidates->considered[i];
    calvorinReleaseMemory(block);
    return true;
}

extern "C" bool calvorinNicheSurvivors(const NicheCandidates *candidates, const ReferenceSet *reference,
                                       NicheMemory *memory, int32_t pick, const double *draws, int32_t *picked,
                                       double *distance) {
    const int32_t count = candidates->count;
    const int32_t columns = candidates->columns;
    const size_t m = (size_t)columns;
    void *block = calvorinAllocateMemory((size_t)count * (sizeof(int32_t) + sizeof(double)) + m * sizeof(double) +
                                         (size_t)count * m * sizeof(double));
    if (block == nullptr) return false;
    double *lineDistance = (double *)block;
    double *divisor = lineDistance + count;
    double *rows = divisor + columns;
    int32_t *niche = (int32_t *)(rows + (size_t)count * m);
    // Each step reads the candidates row by row: gathered once, a row's
    // objectives lie together instead of a column apart.
    for (int32_t k = 0; k < columns; ++k)
        for (int32_t i = 0; i < count; ++i) rows[(size_t)i * m + (size_t)k] = value(candidates, i, k);
    NicheCandidates gathered = *candidates;
    gathered.values = rows;
    gathered.gathered = true;
    calvorinIdealAndWorst(&gathered, memory);
    bool done = calvorinExtremePoints(&gathered, memory) && calvorinIntercepts(&gathered, memory, divisor);
    done = done && calvorinAssociate(&gathered, memory->ideal, divisor, reference, niche, lineDistance) &&
           calvorinNiche(&gathered, niche, lineDistance, reference->count, pick, draws, picked);
    if (done)
        for (int32_t i = 0; i < count; ++i) distance[candidates->considered[i] - 1] = lineDistance[i];
    calvorinReleaseMemory(block);
    return done;
}

extern "C" SelectOutcome calvorinSelectReference(const double *values, int32_t rows, int32_t columns,
                                                 const double *violation, int32_t violationColumns, int32_t survivors,
                                                 const ReferenceSet *reference, NicheMemory *memory,
                                                 const double *draws, int32_t *chosen, int32_t *rank,
                                                 double *distance) {
    if (reference->count < 1) return SELECT_BAD_INPUT;
    Fronts fronts;
    const SelectOutcome outcome =
        calvorinRankedFronts(values, rows, columns, violation, violationColumns, survivors, &fronts, rank);
    if (outcome != SELECT_DONE || rows == 0) return outcome;
    for (int32_t r = 0; r < rows; ++r) distance[r] = __builtin_inf();
    if (survivors == 0) {
        calvorinReleaseFronts(&fronts);
        return SELECT_DONE;
    }
    // S_t: fronts up to the first that reaches survivors (the cut front, or
    // the last whole one when they fit exactly).
    int32_t last = 0;
    while (fronts.start[last + 1] < survivors) ++last;
    const int32_t count = fronts.start[last + 1];
    const int32_t cutStart = count > survivors ? fronts.start[last] : count;
    // Front by front in ascending row number: where each front's next row goes.
    int32_t *considered = (int32_t *)calvorinAllocateMemory(((size_t)count + last + 1) * sizeof(int32_t));
    if (considered == nullptr) {
        calvorinReleaseFronts(&fronts);
        return SELECT_OUT_OF_MEMORY;
    }
    int32_t *next = considered + count;
    for (int32_t k = 0; k <= last; ++k) next[k] = fronts.start[k];
    for (int32_t r = 0; r < rows; ++r)
        if (rank[r] <= last + 1) considered[next[rank[r] - 1]++] = r + 1;
    calvorinReleaseFronts(&fronts);
    for (int32_t i = 0; i < cutStart; ++i) chosen[i] = considered[i];
    const NicheCandidates candidates = {values, rows, columns, considered, count, cutStart, false};
    const bool done = calvorinNicheSurvivors(&candidates, reference, memory, survivors - cutStart, draws,
                                             chosen + cutStart, distance);
    calvorinReleaseMemory(considered);
    return done ? SELECT_DONE : SELECT_OUT_OF_MEMORY;
}
