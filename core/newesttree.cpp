// The newest-member tree of newesttree.h: its growth, a leaf's update, and
// the descent to the first front whose newest member is worse.
#include "newesttree.h"

#include "memory.h"

namespace {

// Node of the tree: the largest value of each coordinate below it.
void boundFromChildren(double *nodes, int64_t node, int32_t d) {
    double *to = nodes + (size_t)node * d;
    const double *left = nodes + (size_t)(2 * node) * d, *right = left + d;
    for (int32_t m = 0; m < d; ++m) to[m] = left[m] > right[m] ? left[m] : right[m];
}

// NaN as the tree holds a member's: never worse, whatever it is compared with.
inline double memberValue(double x) { return x == x ? x : -__builtin_huge_val(); }

// First front from lo on, below fronts, whose newest member is worse than c in
// some coordinate; fronts when there is none but the node's range reaches
// fronts, and -1 when its range lies below fronts and holds none. A node
// whose bound is worse holds such a front, so this descends along one path.
int64_t firstWorseBelow(const NewestTree *tree, int64_t node, int64_t lo, int64_t width, int32_t fronts,
                        const double *c) {
    if (lo >= fronts) return lo;
    if (lo + width <= fronts && notWorse<0>(tree->node + (size_t)node * tree->dimensions, c, tree->dimensions))
        return -1;
    if (width == 1) return lo;
    int64_t found = firstWorseBelow(tree, 2 * node, lo, width / 2, fronts, c);
    if (found >= 0) return found;
    return firstWorseBelow(tree, 2 * node + 1, lo + width / 2, width / 2, fronts, c);
}

}  // namespace

bool reserveNewest(NewestTree *tree, int32_t k) {
    if (k < tree->leaves) return true;
    const int32_t d = tree->dimensions;
    int64_t leaves = tree->leaves == 0 ? 16 : tree->leaves;
    while (leaves <= k) leaves *= 2;
    double *nodes = static_cast<double *>(calvorinAllocateZeroed((size_t)2 * leaves * d, sizeof(double)));
    if (nodes == nullptr) return false;
    if (tree->node != nullptr) {
        memcpy(nodes + (size_t)leaves * d, tree->node + (size_t)tree->leaves * d,
               (size_t)tree->leaves * d * sizeof(double));
    }
    calvorinReleaseMemory(tree->node);
    tree->node = nodes;
    tree->leaves = leaves;
    if (tree->keepsBounds) {
        for (int64_t node = leaves - 1; node >= kRoot; --node) boundFromChildren(nodes, node, d);
    }
    return true;
}

void setNewest(NewestTree *tree, int32_t k, const double *first, size_t stride) {
    const int32_t d = tree->dimensions;
    CALVORIN_ASSERT(k < tree->leaves);
    double *leaf = tree->node + (size_t)(tree->leaves + k) * d;
    for (int32_t m = 0; m < d; ++m) leaf[m] = memberValue(first[(size_t)m * stride]);
    if (!tree->keepsBounds) return;
    for (int64_t node = (tree->leaves + k) / 2; node >= kRoot; node /= 2) boundFromChildren(tree->node, node, d);
}

void releaseNewest(NewestTree *tree) {
    calvorinReleaseMemory(tree->node);
    tree->node = nullptr;
    tree->leaves = 0;
}

int32_t firstWorse(const NewestTree *tree, int32_t fronts, const double *c) {
    CALVORIN_ASSERT(tree->keepsBounds);
    const int64_t found = firstWorseBelow(tree, kRoot, 0, tree->leaves, fronts, c);
    return found < 0 ? fronts : (int32_t)found;
}
