// The tree over the fronts' newest members: leaf k holds front k's newest
// member, its searched coordinates with NaN held as -inf (never worse than
// anything); when kept, each node above holds the largest value of each
// coordinate below it, which lets the sequential search skip every front
// whose newest member is not worse than the candidate in a few steps.
//
// Layout as the k-d tree's (kdtree.h): root kRoot = 1, node i's children 2i
// and 2i + 1, leaves from node `leaves` on; the empty leaves beyond the last
// front hold 0, which only loosens the bounds.
#ifndef CALVORIN_NEWESTTREE_H
#define CALVORIN_NEWESTTREE_H

#include "kdtree.h"

struct NewestTree {
    int32_t dimensions;  // coordinates per node
    bool keepsBounds;    // the nodes above the leaves are kept
    int64_t leaves;      // a power of two, or 0 before the first front
    double *node;        // node i's coordinates at i * dimensions
};

// Grows the tree to hold front k, keeping what it holds. False only when
// memory runs out.
bool reserveNewest(NewestTree *tree, int32_t k);
// Makes front k's newest member the one whose coordinates stand at first,
// stride values apart.
void setNewest(NewestTree *tree, int32_t k, const double *first, size_t stride);
void releaseNewest(NewestTree *tree);

inline const double *newestOf(const NewestTree *tree, int32_t k) {
    return tree->node + (size_t)(tree->leaves + k) * tree->dimensions;
}

// The first front below fronts whose newest member is worse than c in some
// coordinate, or fronts when there is none.
int32_t firstWorse(const NewestTree *tree, int32_t fronts, const double *c);

// The first front k below fronts for which identical(k) holds, or -1, asking
// only of fronts whose newest member reaches c in every coordinate. Every
// newest member below fronts must be not worse than c, so that only one equal
// to c reaches it; a node whose bound falls short in one coordinate holds none.
template <typename Identical>
int64_t firstIdentical(const NewestTree *tree, int64_t node, int64_t lo, int64_t width, int32_t fronts, const double *c,
                       const Identical &identical) {
    if (lo >= fronts) return -1;
    const double *bound = tree->node + (size_t)node * tree->dimensions;
    for (int32_t m = 0; m < tree->dimensions; ++m)
        if (bound[m] < c[m]) return -1;
    if (width == 1) return identical((int32_t)lo) ? lo : -1;
    int64_t found = firstIdentical(tree, 2 * node, lo, width / 2, fronts, c, identical);
    if (found >= 0) return found;
    return firstIdentical(tree, 2 * node + 1, lo + width / 2, width / 2, fronts, c, identical);
}

template <typename Identical>
int32_t firstIdentical(const NewestTree *tree, int32_t fronts, const double *c, const Identical &identical) {
    CALVORIN_ASSERT(tree->keepsBounds);
    return (int32_t)firstIdentical(tree, kRoot, 0, tree->leaves, fronts, c, identical);
}

#endif
