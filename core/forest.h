// The forest of one front: its members but the newest (which only the
// newest-member tree holds, newesttree.h), their searched coordinates kept in
// static k-d trees (kdtree.h) over consecutive runs of member indexes plus a
// tail of the members not yet in a tree.
//
// The merge schedule runs in counter fashion. The tail takes members until it
// holds kBlock; it then becomes a tree of kBlock, and whenever kMerge trees of
// one size stand together they are rebuilt as one tree kMerge times larger.
// With kBlock = 32 and kMerge = 4: three trees of 32 and a full tail of 32
// become one tree of 128; three trees of 128, three of 32 and a full tail
// become one tree of 512. So a front of s members stands in at most
// kMerge - 1 trees of each size, O(log s) trees in all, and each member is
// rebuilt into O(log s) trees over the front's life.
//
// Contract of the search: newer trees hold higher member indexes, so the
// first place (newest first: the tail, then the trees from the smallest) that
// holds a member not worse than the query holds the highest such member
// index, and the search returns it there, or -1 when no place holds one.
#ifndef CALVORIN_FOREST_H
#define CALVORIN_FOREST_H

#include "kdtree.h"

const int32_t kBlock = 32;  // members per smallest tree; a multiple of kLeaf
const int32_t kMerge = 4;   // trees of one size merged into one; a power of two
static_assert(kBlock % kLeaf == 0 && ((kBlock / kLeaf) & (kBlock / kLeaf - 1)) == 0,
              "the smallest tree's leaves are a power of two");
static_assert((kMerge & (kMerge - 1)) == 0, "merged trees' leaves stay a power of two");
static_assert(kBlock == 32 && kMerge == 4, "the worked case of the merge schedule above is for these values");

struct FrontForest {
    int32_t tailCount;
    int32_t tailCapacity;
    int32_t *tailMemberIndex;
    double *tailPoint;
    float *tailSketch;  // groups of four members: D rows of four coordinates, in single precision
    int32_t treeCount;
    int32_t treeCapacity;
    Tree *trees;  // oldest (largest) first
};

// Adds member j of the front, its d searched coordinates at point, to the
// forest; j is above every member index the forest holds. Splits choose among
// coordinates splitFrom ... d - 1. False only when memory runs out.
bool addToForest(FrontForest *forest, int32_t j, const double *point, int32_t d, int32_t splitFrom);
void releaseForest(FrontForest *forest);
// The forest's invariant, by the merge schedule: trees of kBlock times powers
// of kMerge, oldest (largest) first, at most kMerge - 1 of each size; the tail
// below kBlock members; member indexes rising from tree to tree and through
// the tail, and the tail's sketch its coordinates in single precision.
bool forestIsSound(const FrontForest *forest, int32_t d);

// The search of the contract above; *at is set to where the member's
// coordinates are kept.
int32_t searchForestOf(const FrontForest *forest, const Query &q, int32_t d, const double **at);

#endif
