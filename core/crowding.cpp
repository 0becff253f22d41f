// NSGA-II's crowding distance, front by front and objective by objective,
// with the rules of calvorin_crowding 1.1.0 to the last bit: in each
// objective a front's members that are not NaN there, in ascending order
// (equal values in ascending row number); the first and the last get Inf,
// every other member adds its share of the front's range, unless the range is
// zero. Each row adds its shares in objective order, starting from 0, as the
// .m code's vectorised sums do.
#include "check.h"
#include "selectionparts.h"

namespace {

inline bool isFinite(double x) { return x - x == 0; }

// -1, 0 or 1: how an infinite range sees x (only its infinite part counts).
inline double reach(double x) {
    const double inf = __builtin_huge_val();
    return x == inf ? 1.0 : x == -inf ? -1.0 : 0.0;
}

// One objective of one front: keys[0, count) its members' values there, in
// order. The range's kind is decided once: finite; finite but beyond the
// largest double (halved values do not overflow); or infinite.
void scoreObjective(const ValueKey *keys, int32_t count, double *distance) {
    if (count == 0) return;
    const double low = keys[0].value, high = keys[count - 1].value;
    if (count > 2 && high != low) {
        const double span = high - low;
        if (isFinite(span)) {
            for (int32_t i = 1; i + 1 < count; ++i)
                distance[keys[i].row - 1] += (keys[i + 1].value - keys[i - 1].value) / span;
        } else if (isFinite(low) && isFinite(high)) {
            const double halfSpan = high / 2 - low / 2;
            for (int32_t i = 1; i + 1 < count; ++i)
                distance[keys[i].row - 1] += (keys[i + 1].value / 2 - keys[i - 1].value / 2) / halfSpan;
        } else {
            const double reachSpan = reach(high) - reach(low);
            for (int32_t i = 1; i + 1 < count; ++i)
                distance[keys[i].row - 1] += (reach(keys[i + 1].value) - reach(keys[i - 1].value)) / reachSpan;
        }
    }
    distance[keys[0].row - 1] = __builtin_huge_val();
    distance[keys[count - 1].row - 1] = __builtin_huge_val();
}

void crowdFront(const double *values, int32_t rows, int32_t columns, const int32_t *members, int32_t size,
                ValueKey *keys, ValueKey *scratch, double *distance) {
    for (int32_t m = 0; m < columns; ++m) {
        const double *column = values + (size_t)m * (size_t)rows;
        int32_t known = 0;
        for (int32_t i = 0; i < size; ++i) {
            const double v = column[members[i] - 1];
            if (v == v) keys[known++] = ValueKey{v, members[i]};
        }
        calvorinSortKeys(keys, scratch, known);
        scoreObjective(keys, known, distance);
    }
}

// A member of a front of one or two is first and last in every objective
// where it is not NaN: Inf when it is not NaN throughout, else 0. So every
// row starts there, read column by column in memory order, and only the
// larger fronts are read member by member.
void distanceOfSmallFronts(const double *values, int32_t rows, int32_t columns, double *distance) {
    for (int32_t r = 0; r < rows; ++r) distance[r] = 0;
    for (int32_t m = 0; m < columns; ++m) {
        const double *column = values + (size_t)m * (size_t)rows;
        for (int32_t r = 0; r < rows; ++r)
            if (column[r] == column[r]) distance[r] = __builtin_huge_val();
    }
}

}  // namespace

extern "C" bool calvorinCrowdFronts(const double *values, int32_t rows, int32_t columns, const FrontList *fronts,
                                    double *distance) {
    const int32_t kSmallFront = 2;
    int32_t largest = 0;
    for (int32_t k = 0; k < fronts->frontCount; ++k) {
        const int32_t size = fronts->start[k + 1] - fronts->start[k];
        if (size > largest) largest = size;
    }
    distanceOfSmallFronts(values, rows, columns, distance);
    if (largest <= kSmallFront) return true;
    ValueKey *keys = static_cast<ValueKey *>(calvorinAllocateMemory(2 * (size_t)largest * sizeof(ValueKey)));
    if (keys == nullptr) return false;
    for (int32_t k = 0; k < fronts->frontCount; ++k) {
        const int32_t *members = fronts->members + fronts->start[k];
        const int32_t size = fronts->start[k + 1] - fronts->start[k];
        if (size <= kSmallFront) continue;
        for (int32_t i = 0; i < size; ++i) distance[members[i] - 1] = 0;
        crowdFront(values, rows, columns, members, size, keys, keys + largest, distance);
    }
    calvorinReleaseMemory(keys);
    return true;
}

// The fronts from rank, each in ascending row number: a counting sort.
extern "C" bool calvorinCrowding(const double *values, int32_t rows, int32_t columns, const int32_t *rank,
                                 int32_t frontCount, double *distance) {
    if (rows <= 0) return true;
    int32_t *start = static_cast<int32_t *>(calvorinAllocateZeroed((size_t)frontCount + 2, sizeof(int32_t)));
    int32_t *members = static_cast<int32_t *>(calvorinAllocateMemory((size_t)rows * sizeof(int32_t)));
    if (start == nullptr || members == nullptr) {
        calvorinReleaseMemory(start);
        calvorinReleaseMemory(members);
        return false;
    }
    // Counted into start[rank + 1] and summed, start[rank] is where that
    // front starts; each placement moves it on, so that at the end start[k]
    // is where front k (0-based) starts, as a FrontList has it.
    for (int32_t r = 0; r < rows; ++r) {
        CALVORIN_ASSERT(rank[r] >= 1 && rank[r] <= frontCount);
        ++start[rank[r] + 1];
    }
    for (int32_t k = 2; k <= frontCount + 1; ++k) start[k] += start[k - 1];
    for (int32_t r = 0; r < rows; ++r) members[start[rank[r]]++] = r + 1;
    const FrontList fronts = {members, start, frontCount};
    const bool done = calvorinCrowdFronts(values, rows, columns, &fronts, distance);
    calvorinReleaseMemory(start);
    calvorinReleaseMemory(members);
    return done;
}
