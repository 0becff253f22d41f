// The front's forest of forest.h: the search, and the tail's growth and
// flush into trees by the merge schedule.
#include "forest.h"

#include "memory.h"

namespace {

template <int32_t D>
int32_t searchForest(const FrontForest *forest, const Query &q, int32_t d, const double **at) {
    const int32_t n = D > 0 ? D : d;
    // Four members to one screen, without a branch per member: most fail.
    for (int32_t group = (forest->tailCount + 3) / 4 - 1; group >= 0; --group) {
        const int32_t inGroup = forest->tailCount - 4 * group;
        uint32_t passing = screenFour<D>(forest->tailSketch + (size_t)group * 4 * n, 4, q.single, n) &
                           (inGroup >= 4 ? 15u : (1u << inGroup) - 1);
        for (; passing != 0; passing &= ~(1u << (31 - __builtin_clz(passing)))) {
            const int32_t i = 4 * group + 31 - __builtin_clz(passing);
            if (notWorse<D>(forest->tailPoint + (size_t)i * n, q.point, n)) {
                *at = forest->tailPoint + (size_t)i * n;
                return forest->tailMemberIndex[i];
            }
        }
    }
    for (int32_t t = forest->treeCount - 1; t >= 0; --t) {
        int32_t j = searchTree<D>(&forest->trees[t], q, n, at);
        if (j >= 0) return j;
    }
    return -1;
}

// Room in the forest for one more tree. False only when memory runs out.
bool reserveTree(FrontForest *forest) {
    if (forest->treeCount < forest->treeCapacity) return true;
    int32_t capacity = forest->treeCapacity == 0 ? 4 : 2 * forest->treeCapacity;
    Tree *trees = static_cast<Tree *>(calvorinResizeMemory(forest->trees, (size_t)capacity * sizeof(Tree)));
    if (trees == nullptr) return false;
    forest->trees = trees;
    forest->treeCapacity = capacity;
    return true;
}

// How many of the newest trees fold into the tree a full tail becomes, and
// (in *size) that tree's size: while kMerge - 1 trees of the size reached so
// far stand newest, they and what is folded already make one kMerge times
// larger.
int32_t treesToFold(const FrontForest *forest, int32_t *size) {
    *size = kBlock;
    int32_t folded = 0;
    for (;;) {
        int32_t same = 0;
        while (same < kMerge - 1 && folded + same < forest->treeCount &&
               forest->trees[forest->treeCount - 1 - folded - same].size == *size)
            ++same;
        if (same < kMerge - 1) return folded;
        folded += same;
        *size *= kMerge;
    }
}

// Copies the members of the folded trees, oldest first, and then the tail's
// into memberIndex and point, which have room for size of them.
void gatherMembers(const FrontForest *forest, int32_t folded, int32_t *memberIndex, double *point, int32_t d,
                   int32_t size) {
    int32_t filled = 0;
    for (int32_t t = forest->treeCount - folded; t < forest->treeCount; ++t) {
        const Tree *old = &forest->trees[t];
        memcpy(memberIndex + filled, old->memberIndex, (size_t)old->size * sizeof(int32_t));
        memcpy(point + (size_t)filled * d, old->point, (size_t)old->size * d * sizeof(double));
        filled += old->size;
    }
    CALVORIN_ASSERT(filled + kBlock == size);
    memcpy(memberIndex + filled, forest->tailMemberIndex, (size_t)kBlock * sizeof(int32_t));
    memcpy(point + (size_t)filled * d, forest->tailPoint, (size_t)kBlock * d * sizeof(double));
}

// Turns a full tail into a tree, together with the trees it folds. False
// only when memory runs out, and then the forest is as it was.
bool flushTail(FrontForest *forest, int32_t d, int32_t splitFrom) {
    if (!reserveTree(forest)) return false;
    int32_t size;
    const int32_t folded = treesToFold(forest, &size);
    int32_t *memberIndex = static_cast<int32_t *>(calvorinAllocateMemory((size_t)size * sizeof(int32_t)));
    double *point = static_cast<double *>(calvorinAllocateMemory((size_t)size * d * sizeof(double)));
    const bool allocated = memberIndex != nullptr && point != nullptr;
    if (allocated) gatherMembers(forest, folded, memberIndex, point, d, size);
    Tree tree;
    if (!allocated || !buildTree(&tree, memberIndex, point, size, d, splitFrom)) {
        calvorinReleaseMemory(memberIndex);
        calvorinReleaseMemory(point);
        return false;
    }
    for (int32_t t = forest->treeCount - folded; t < forest->treeCount; ++t) releaseTree(&forest->trees[t]);
    forest->treeCount -= folded;
    forest->trees[forest->treeCount++] = tree;
    forest->tailCount = 0;
    CALVORIN_ASSERT(forestIsSound(forest, d));
    return true;
}

}  // namespace

bool addToForest(FrontForest *forest, int32_t j, const double *point, int32_t d, int32_t splitFrom) {
    CALVORIN_ASSERT(forest->tailCount == 0 || forest->tailMemberIndex[forest->tailCount - 1] < j);
    if (forest->tailCount == forest->tailCapacity) {
        int32_t capacity = forest->tailCapacity == 0 ? 1 : 2 * forest->tailCapacity;
        int32_t *indexes =
            static_cast<int32_t *>(calvorinResizeMemory(forest->tailMemberIndex, (size_t)capacity * sizeof(int32_t)));
        if (indexes == nullptr) return false;
        forest->tailMemberIndex = indexes;
        double *points =
            static_cast<double *>(calvorinResizeMemory(forest->tailPoint, (size_t)capacity * d * sizeof(double)));
        if (points == nullptr) return false;
        forest->tailPoint = points;
        float *sketch = static_cast<float *>(
            calvorinResizeMemory(forest->tailSketch, (size_t)paddedGroups(capacity) * d * sizeof(float)));
        if (sketch == nullptr) return false;
        forest->tailSketch = sketch;
        forest->tailCapacity = capacity;
    }
    const int32_t i = forest->tailCount;
    for (int32_t m = 0; m < d; ++m) forest->tailPoint[(size_t)i * d + m] = point[m];
    float *lanes = forest->tailSketch + (size_t)(i / 4) * 4 * d + i % 4;
    // A group's lanes beyond the count are masked off, but never left unset.
    if (i % 4 == 0) {
        for (int32_t m = 0; m < 4 * d; ++m) lanes[m] = 0;
    }
    for (int32_t m = 0; m < d; ++m) lanes[(size_t)m * 4] = (float)point[m];
    forest->tailMemberIndex[forest->tailCount++] = j;
    if (forest->tailCount == kBlock) return flushTail(forest, d, splitFrom);
    return true;
}

bool forestIsSound(const FrontForest *forest, int32_t d) {
    if (forest->tailCount >= kBlock) return false;
    int32_t below = -1;  // the highest member index before the place at hand
    for (int32_t t = 0; t < forest->treeCount; ++t) {
        const Tree *tree = &forest->trees[t];
        int32_t size = kBlock;
        while (size < tree->size) size *= kMerge;
        if (size != tree->size) return false;
        if (t > 0 && forest->trees[t - 1].size < size) return false;
        if (t >= kMerge - 1 && forest->trees[t - (kMerge - 1)].size == size) return false;
        int32_t lowest = tree->memberIndex[0], highest = tree->memberIndex[0];
        for (int32_t i = 1; i < tree->size; ++i) {
            if (tree->memberIndex[i] < lowest) lowest = tree->memberIndex[i];
            if (tree->memberIndex[i] > highest) highest = tree->memberIndex[i];
        }
        if (lowest <= below) return false;
        below = highest;
    }
    for (int32_t i = 0; i < forest->tailCount; ++i) {
        if (forest->tailMemberIndex[i] <= below) return false;
        below = forest->tailMemberIndex[i];
        const float *lanes = forest->tailSketch + (size_t)(i / 4) * 4 * d + i % 4;
        for (int32_t m = 0; m < d; ++m)
            if (!(lanes[(size_t)m * 4] == (float)forest->tailPoint[(size_t)i * d + m])) return false;
    }
    return true;
}

void releaseForest(FrontForest *forest) {
    for (int32_t t = 0; t < forest->treeCount; ++t) releaseTree(&forest->trees[t]);
    calvorinReleaseMemory(forest->trees);
    calvorinReleaseMemory(forest->tailMemberIndex);
    calvorinReleaseMemory(forest->tailPoint);
    calvorinReleaseMemory(forest->tailSketch);
}

// The number of coordinates fixed at compile time up to twelve, which makes
// every loop over them straight code.
int32_t searchForestOf(const FrontForest *forest, const Query &q, int32_t d, const double **at) {
    switch (d) {
        case 2: return searchForest<2>(forest, q, 2, at);
        case 3: return searchForest<3>(forest, q, 3, at);
        case 4: return searchForest<4>(forest, q, 4, at);
        case 5: return searchForest<5>(forest, q, 5, at);
        case 6: return searchForest<6>(forest, q, 6, at);
        case 7: return searchForest<7>(forest, q, 7, at);
        case 8: return searchForest<8>(forest, q, 8, at);
        case 9: return searchForest<9>(forest, q, 9, at);
        case 10: return searchForest<10>(forest, q, 10, at);
        case 11: return searchForest<11>(forest, q, 11, at);
        case 12: return searchForest<12>(forest, q, 12, at);
        default: return searchForest<0>(forest, q, d, at);
    }
}
