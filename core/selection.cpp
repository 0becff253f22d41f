// Ranks from a caller's fronts, and NSGA-II's survivors: one sort, every
// row's rank and distance, then the whole fronts and the cut front's best.
#include "check.h"
#include "selectionparts.h"

extern "C" FrontsCheck calvorinRankFronts(const FrontList *fronts, int32_t rows, int32_t *rank, int32_t *row) {
    const int32_t total = fronts->start[fronts->frontCount];
    for (int32_t i = 0; i < total; ++i) {
        if (fronts->members[i] < 1 || fronts->members[i] > rows) {
            *row = fronts->members[i];
            return FRONTS_ROW_OUTSIDE;
        }
    }
    for (int32_t r = 0; r < rows; ++r) rank[r] = 0;
    for (int32_t k = 0; k < fronts->frontCount; ++k) {
        for (int32_t i = fronts->start[k]; i < fronts->start[k + 1]; ++i) {
            const int32_t member = fronts->members[i];
            if (rank[member - 1] != 0) {
                *row = member;
                return FRONTS_ROW_REPEATED;
            }
            rank[member - 1] = k + 1;
        }
    }
    for (int32_t r = 0; r < rows; ++r) {
        if (rank[r] == 0) {
            *row = r + 1;
            return FRONTS_ROW_MISSING;
        }
    }
    return FRONTS_COVER_ROWS;
}

extern "C" void calvorinReleaseFronts(Fronts *fronts) {
    calvorinReleaseMemory(fronts->members);
    calvorinReleaseMemory(fronts->start);
    *fronts = Fronts{};
}

extern "C" bool calvorinAllocateFronts(Fronts *fronts, int32_t rows, int32_t count) {
    fronts->members = static_cast<int32_t *>(calvorinAllocateMemory((size_t)rows * sizeof(int32_t)));
    fronts->start = static_cast<int32_t *>(calvorinAllocateMemory(((size_t)count + 1) * sizeof(int32_t)));
    fronts->count = count;
    if (fronts->members != nullptr && fronts->start != nullptr) return true;
    calvorinReleaseFronts(fronts);
    return false;
}

// sortFronts' table as a front list of its own.
extern "C" bool calvorinParetoFronts(const double *values, int32_t rows, int32_t columns, Fronts *fronts) {
    *fronts = Fronts{};
    FrontTable table;
    int32_t *order;
    if (sortFronts(values, rows, columns, &table, &order) != SORT_DONE) return false;
    const bool done = calvorinAllocateFronts(fronts, rows, table.frontCount);
    if (done) {
        fronts->start[0] = 0;
        for (int32_t k = 0; k < table.frontCount; ++k) {
            memcpy(fronts->members + fronts->start[k], table.fronts[k], (size_t)table.frontSize[k] * sizeof(int32_t));
            fronts->start[k + 1] = fronts->start[k] + table.frontSize[k];
        }
    }
    releaseSortResult(&table, order);
    return done;
}

namespace {

// The survivors, for fronts none of which is empty: the rows of every front
// that fits whole, front by front in ascending row number, then the cut
// front by descending distance, equal distances in ascending row number.
bool chooseSurvivors(const Fronts *fronts, int32_t rows, const int32_t *rank, const double *distance, int32_t survivors,
                     int32_t *chosen) {
    int32_t whole = 0;
    while (whole < fronts->count && fronts->start[whole + 1] <= survivors) ++whole;
    const int32_t head = fronts->start[whole];
    const int32_t cutSize = head < survivors ? fronts->start[whole + 1] - head : 0;
    // next[k]: where front k's next row goes in chosen; the cut front's rows
    // gather in keys.
    int32_t *next =
        whole > 0 ? static_cast<int32_t *>(calvorinAllocateMemory((size_t)whole * sizeof(int32_t))) : nullptr;
    ValueKey *keys =
        cutSize > 0 ? static_cast<ValueKey *>(calvorinAllocateMemory(2 * (size_t)cutSize * sizeof(ValueKey))) : nullptr;
    if ((whole > 0 && next == nullptr) || (cutSize > 0 && keys == nullptr)) {
        calvorinReleaseMemory(next);
        calvorinReleaseMemory(keys);
        return false;
    }
    for (int32_t k = 0; k < whole; ++k) next[k] = fronts->start[k];
    int32_t cutCount = 0;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t k = rank[r] - 1;
        if (k < whole) {
            chosen[next[k]++] = r + 1;
        } else if (k == whole && cutSize > 0) {
            // Ascending -distance is descending distance, as in the .m code.
            keys[cutCount++] = ValueKey{-distance[r], r + 1};
        }
    }
    CALVORIN_ASSERT(cutCount == cutSize);
    calvorinSortKeys(keys, keys + cutSize, cutSize);
    for (int32_t i = head; i < survivors; ++i) chosen[i] = keys[i - head].row;
    calvorinReleaseMemory(next);
    calvorinReleaseMemory(keys);
    return true;
}

}  // namespace

extern "C" SelectOutcome calvorinRankedFronts(const double *values, int32_t rows, int32_t columns,
                                              const double *violation, int32_t violationColumns, int32_t survivors,
                                              Fronts *fronts, int32_t *rank) {
    *fronts = Fronts{};
    if (columns < 1 || rows < 0 || survivors < 0 || survivors > rows || (values == nullptr && rows > 0) ||
        (violation != nullptr && violationColumns < 0))
        return SELECT_BAD_INPUT;
    if (rows == 0) return SELECT_DONE;
    const bool sorted = violation != nullptr
                            ? calvorinConstrainedFronts(values, rows, columns, violation, violationColumns, fronts)
                            : calvorinParetoFronts(values, rows, columns, fronts);
    if (!sorted) return SELECT_OUT_OF_MEMORY;
    for (int32_t k = 0; k < fronts->count; ++k)
        for (int32_t i = fronts->start[k]; i < fronts->start[k + 1]; ++i) rank[fronts->members[i] - 1] = k + 1;
    return SELECT_DONE;
}

extern "C" SelectOutcome calvorinSelect(const double *values, int32_t rows, int32_t columns, const double *violation,
                                        int32_t violationColumns, int32_t survivors, int32_t *chosen, int32_t *rank,
                                        double *distance) {
    Fronts fronts;
    const SelectOutcome outcome =
        calvorinRankedFronts(values, rows, columns, violation, violationColumns, survivors, &fronts, rank);
    if (outcome != SELECT_DONE || rows == 0) return outcome;
    const FrontList list = {fronts.members, fronts.start, fronts.count};
    const bool done = calvorinCrowdFronts(values, rows, columns, &list, distance) &&
                      chooseSurvivors(&fronts, rows, rank, distance, survivors, chosen);
    calvorinReleaseFronts(&fronts);
    return done ? SELECT_DONE : SELECT_OUT_OF_MEMORY;
}
