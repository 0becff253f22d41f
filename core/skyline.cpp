// The skyline of skyline.h: additions that drop the members they match, and
// the scan from the newest member down.
#include "skyline.h"

#include "memory.h"

namespace {

const int32_t D = kSkylineCoordinates;

// Room for room members, keeping what is held. Fresh lanes are zero: a screen
// reads whole groups of four and masks what lies beyond the count.
bool growSkyline(Skyline *skyline, int32_t room) {
    int32_t *indexes =
        static_cast<int32_t *>(calvorinResizeMemory(skyline->memberIndex, (size_t)room * sizeof(int32_t)));
    if (indexes == nullptr) return false;
    skyline->memberIndex = indexes;
    double *points = static_cast<double *>(calvorinResizeMemory(skyline->point, (size_t)room * D * sizeof(double)));
    if (points == nullptr) return false;
    skyline->point = points;
    float *single = static_cast<float *>(calvorinAllocateZeroed((size_t)room * D, sizeof(float)));
    if (single == nullptr) return false;
    for (int32_t m = 0; m < D && skyline->single != nullptr; ++m)
        memcpy(single + (size_t)m * room, skyline->single + (size_t)m * skyline->room,
               (size_t)skyline->count * sizeof(float));
    calvorinReleaseMemory(skyline->single);
    skyline->single = single;
    skyline->room = room;
    return true;
}

// Lanes of the group of four from first on that hold members.
inline uint32_t heldLanes(int32_t count, int32_t first) {
    return count - first >= 4 ? 15u : (1u << (count - first)) - 1;
}

inline bool droppedAt(const Skyline *skyline, int32_t i) { return skyline->single[i] != skyline->single[i]; }

// Closes the gaps the dropped members left, keeping the order.
void closeGaps(Skyline *skyline) {
    int32_t kept = 0;
    for (int32_t i = 0; i < skyline->count; ++i) {
        if (droppedAt(skyline, i)) continue;
        skyline->memberIndex[kept] = skyline->memberIndex[i];
        for (int32_t m = 0; m < D; ++m) {
            skyline->point[(size_t)kept * D + m] = skyline->point[(size_t)i * D + m];
            skyline->single[(size_t)m * skyline->room + kept] = skyline->single[(size_t)m * skyline->room + i];
        }
        ++kept;
    }
    CALVORIN_ASSERT(skyline->count - kept == skyline->dropped);
    skyline->count = kept;
    skyline->dropped = 0;
    CALVORIN_ASSERT(skylineIsSound(skyline));
}

}  // namespace

bool addToSkyline(Skyline *skyline, int32_t j, const double *point) {
    CALVORIN_ASSERT(!skyline->outgrown);
    CALVORIN_ASSERT(skyline->count == 0 || skyline->memberIndex[skyline->count - 1] < j);
    float single[D];
    for (int32_t m = 0; m < D; ++m) single[m] = (float)point[m];
    for (int32_t first = 0; first < skyline->count; first += 4) {
        // Every member the newcomer is not worse than, and maybe more; never
        // a dropped one.
        uint32_t maybe = screenFour<D, true>(skyline->single + first, (size_t)skyline->room, single, D);
        if (maybe == 0) continue;
        for (maybe &= heldLanes(skyline->count, first); maybe != 0; maybe &= maybe - 1) {
            const int32_t i = first + __builtin_ctz(maybe);
            if (!notWorse<D>(point, skyline->point + (size_t)i * D, D)) continue;
            for (int32_t m = 0; m < D; ++m) skyline->single[(size_t)m * skyline->room + i] = __builtin_nanf("");
            ++skyline->dropped;
        }
    }
    if (skyline->dropped * 4 > skyline->count) closeGaps(skyline);
    const int32_t i = skyline->count;
    if (i == skyline->room && !growSkyline(skyline, i == 0 ? 16 : 2 * i)) return false;
    skyline->memberIndex[i] = j;
    for (int32_t m = 0; m < D; ++m) {
        skyline->point[(size_t)i * D + m] = point[m];
        skyline->single[(size_t)m * skyline->room + i] = single[m];
    }
    skyline->count = i + 1;
    return true;
}

// The newest group of four first, the newest lane first; the first member
// not worse than the query is the newest.
int32_t searchSkyline(const Skyline *skyline, const Query &q, const double **at) {
    int32_t first = (skyline->count - 1) & ~3;
    if (first < 0) return -1;
    uint32_t passing =
        screenFour<D>(skyline->single + first, (size_t)skyline->room, q.single, D) & heldLanes(skyline->count, first);
    for (;;) {
        for (; passing != 0; passing &= ~(1u << (31 - __builtin_clz(passing)))) {
            const int32_t i = first + 31 - __builtin_clz(passing);
            if (notWorse<D>(skyline->point + (size_t)i * D, q.point, D)) {
                *at = skyline->point + (size_t)i * D;
                return skyline->memberIndex[i];
            }
        }
        first -= 4;
        if (first < 0) return -1;
        passing = screenFour<D>(skyline->single + first, (size_t)skyline->room, q.single, D);
    }
}

bool moveToForest(Skyline *skyline, FrontForest *forest, int32_t splitFrom) {
    CALVORIN_ASSERT(skylineIsSound(skyline));
    for (int32_t i = 0; i < skyline->count; ++i) {
        if (droppedAt(skyline, i)) continue;
        if (!addToForest(forest, skyline->memberIndex[i], skyline->point + (size_t)i * D, D, splitFrom)) return false;
    }
    releaseSkyline(skyline);
    skyline->outgrown = true;
    return true;
}

bool skylineIsSound(const Skyline *skyline) {
    if (skyline->room % 4 != 0 || skyline->count > skyline->room) return false;
    int32_t dropped = 0;
    for (int32_t i = 0; i < skyline->count; ++i) {
        if (i > 0 && skyline->memberIndex[i - 1] >= skyline->memberIndex[i]) return false;
        if (droppedAt(skyline, i)) {
            ++dropped;
            continue;
        }
        for (int32_t m = 0; m < D; ++m)
            if (!(skyline->single[(size_t)m * skyline->room + i] == (float)skyline->point[(size_t)i * D + m]))
                return false;
        for (int32_t newer = i + 1; newer < skyline->count; ++newer)
            if (!droppedAt(skyline, newer) &&
                notWorse<D>(skyline->point + (size_t)newer * D, skyline->point + (size_t)i * D, D))
                return false;
    }
    return dropped == skyline->dropped;
}

void releaseSkyline(Skyline *skyline) {
    calvorinReleaseMemory(skyline->memberIndex);
    calvorinReleaseMemory(skyline->point);
    calvorinReleaseMemory(skyline->single);
    *skyline = Skyline{};
}
