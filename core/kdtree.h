// The static k-d tree: one run of a front's members, built once and then only
// searched, until the forest (forest.h) rebuilds it into a larger one.
//
// Contract of the search: the highest member index of a member not worse than
// the query in any coordinate, or -1 when there is none. The single-precision
// sketches and minima only ever admit more candidates than the exact test,
// never fewer, and every member they admit is tested exactly.
//
// Layout: a complete binary tree, node kRoot = 1 the root, node i's children
// 2i and 2i + 1; with L leaves (a power of two) the leaves are nodes
// L ... 2L - 1 from left to right, and slot 0 is unused. Every leaf holds
// kLeaf members, side by side per coordinate so that a few vector
// comparisons screen them all.
#ifndef CALVORIN_KDTREE_H
#define CALVORIN_KDTREE_H

#include "check.h"
#include "screen.h"

const int32_t kLeaf = 16;      // members per leaf
const int32_t kMaxDepth = 64;  // levels of a tree, at most
const int32_t kRoot = 1;
static_assert(kLeaf % 4 == 0 && kLeaf <= 32, "a leaf's members are screened four at a time into 32 bits");

struct Tree {
    int32_t size;            // a multiple of kLeaf whose leaves are a power of two
    int32_t *memberIndex;    // each member's index in its front, in k-d order
    double *point;           // size x D coordinates, in k-d order
    float *sketch;           // per leaf: D rows of kLeaf coordinates, in single precision
    float *minima;           // per node: its members' D minima in single precision, padded with -inf
    int32_t *highestMember;  // per node: the highest member index below it
};

// A candidate as the searches take it: its searched coordinates, and the same
// in single precision (padded to a whole vector of four) for the sketches.
struct Query {
    const double *point;
    const float *single;
};

// Slots of a tree's per-node arrays: its nodes and the unused slot 0.
inline int32_t nodeSlots(int32_t size) { return 2 * (size / kLeaf); }

// A tree over the given size members, D = d coordinates each, whose arrays it
// takes over in order to rearrange them; on failure they stay the caller's.
// Splits choose among coordinates splitFrom ... d - 1. False only when memory
// runs out.
bool buildTree(Tree *tree, int32_t *memberIndex, double *point, int32_t size, int32_t d, int32_t splitFrom);
void releaseTree(Tree *tree);
// The tree's invariant: every leaf's sketch its members' coordinates in single
// precision, every node's minima none above the sketches below it (padding
// -inf) and its highest member the highest member index below it.
bool treeIsSound(const Tree *tree, int32_t d);

// The members of a leaf whose sketch is not worse than the candidate's in any
// coordinate, as bits: all those not worse than the candidate, and maybe
// more.
template <int32_t D>
inline uint32_t screenLeaf(const float *sketch, const float *single, int32_t d) {
    uint32_t passing = 0;
    for (int32_t group = 0; group < kLeaf; group += 4)
        passing |= screenFour<D>(sketch + group, kLeaf, single, d) << group;
    return passing;
}

// The highest member index above best of a leaf member not worse than the
// candidate, or best; *at is set to where that member's coordinates are kept.
template <int32_t D>
inline int32_t searchLeaf(const Tree *tree, int32_t leaf, const Query &q, int32_t d, int32_t best, const double **at) {
    for (uint32_t passing = screenLeaf<D>(tree->sketch + (size_t)leaf * kLeaf * d, q.single, d); passing != 0;
         passing &= passing - 1) {
        const int32_t member = leaf * kLeaf + __builtin_ctz(passing);
        if (tree->memberIndex[member] > best && notWorse<D>(tree->point + (size_t)member * d, q.point, d)) {
            best = tree->memberIndex[member];
            *at = tree->point + (size_t)member * d;
        }
    }
    return best;
}

// The search of the contract above, with *at as searchLeaf sets it. The nodes
// test their minima alone: a box wholly not worse than the candidate is rare
// enough that testing for it costs more than it saves.
template <int32_t D>
inline int32_t searchTree(const Tree *tree, const Query &q, int32_t d, const double **at) {
    const int32_t n = D > 0 ? D : d;
    const int32_t padded = paddedWidth(n);
    const int32_t leaves = tree->size / kLeaf;
    int32_t stack[kMaxDepth * 2];
    int32_t top = 0;
    int32_t best = -1;
    stack[top++] = kRoot;
    while (top > 0) {
        int32_t node = stack[--top];
        if (tree->highestMember[node] <= best) continue;
        if (anyWorse<D>(tree->minima + (size_t)node * padded, q.single, n)) continue;
        if (node >= leaves) {
            best = searchLeaf<D>(tree, node - leaves, q, n, best, at);
            continue;
        }
        int32_t left = 2 * node, right = left + 1;
        // Both children's minima are on their way while the first is examined.
        __builtin_prefetch(tree->minima + (size_t)left * padded);
        __builtin_prefetch(tree->minima + (size_t)right * padded);
        // At most one pending sibling per level, and one more for the node at hand.
        CALVORIN_ASSERT(top + 2 <= kMaxDepth * 2);
        if (tree->highestMember[left] > tree->highestMember[right]) {
            stack[top++] = right;
            stack[top++] = left;
        } else {
            stack[top++] = left;
            stack[top++] = right;
        }
    }
    return best;
}

#endif
