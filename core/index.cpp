#include "index.h"

// The reference probe visits members newest first, counts each until it meets
// one that is not worse than the candidate in any objective, and stops there:
// that member ends the probe uncounted when it is identical to the candidate
// and dominates it otherwise. So the probe is fully decided by j, the member
// index (its place in the front, the oldest 0) of the newest member not worse
// in any objective:
//   none:        not dominated, frontSize counted;
//   identical:   not dominated, frontSize - 1 - j counted;
//   otherwise:   dominated, frontSize - j counted.
// Without NaN the presort puts every member before the candidate in the first
// objective, so only objectives 1 ... M - 1 are searched. With NaN the order is
// not transitive; when it leaves some row below an earlier one in objective 0,
// all M objectives are searched. An objective with NaN on either side is never
// worse, so a member's NaN is held as -inf and the candidate's as +inf; a row
// holding NaN is identical to no row, which is checked on the rows themselves.
// With two objectives the reference probe examines only the newest member.
//
// For the searched probes each front keeps its newest member in a segment
// tree over the fronts (the sequential search also reads the bounds above the
// leaves) and its older members (the searched objectives only) in a forest of
// static k-d trees over consecutive runs of member indexes, sizes
// kBlock * kMerge^t in counter fashion, plus a tail of the members not yet in
// a tree. The tail takes members until it holds kBlock; it then becomes a tree
// of kBlock, and whenever kMerge trees of one size stand together they are
// rebuilt as one tree kMerge times larger. With kBlock = 32 and kMerge = 4:
// three trees of 32 and a full tail of 32 become one tree of 128; three trees
// of 128, three of 32 and a full tail become one tree of 512; so a front of s
// members stands in at most 3 trees of each size, O(log s) trees in all, and
// each member is rebuilt into O(log s) trees over the front's life. Newer
// trees hold higher member indexes, so the first place (newest first: the
// tail, then the trees from the smallest) that holds any member not worse than
// the candidate holds j, and the search stops there. Each tree node keeps the
// minima of its members and their highest member index, which prune whole
// subtrees; a leaf keeps its members' coordinates side by side, so that a few
// vector comparisons screen all of them, and only those that pass are
// compared exactly. Both are held in single precision, whose conversion is
// monotone: a value at or below another stays at or below it, so neither ever
// makes a member look worse than it is.
//
// Both kinds of tree are complete binary trees laid out alike: node kRoot = 1
// is the root, node i's children are 2i and 2i + 1, and with L leaves (a power
// of two) the leaves are nodes L ... 2L - 1 from left to right; slot 0 is
// unused.

namespace {

const int32_t kLeaf = 16;             // members per leaf
const int32_t kBlock = 32;            // members per smallest tree; a multiple of kLeaf
const int32_t kMerge = 4;             // trees of one size merged into one; a power of two
const int32_t kMaxDepth = 64;         // levels of a tree, at most
const int32_t kSelectionRounds = 64;  // partitions one median selection makes, at most
const int32_t kRoot = 1;

struct Tree {
    int32_t size;          // kBlock * kMerge^t members, kLeaf to a leaf
    int32_t *memberIndex;  // each member's index in its front, in k-d order
    double *point;         // size x D coordinates, in k-d order
    float *sketch;         // per leaf: D rows of kLeaf coordinates, in single precision
    float *lowest;         // per node: its members' D minima in single precision, padded
    int32_t *highest;      // per node: the highest member index below it
};

// Slots of a tree's per-node arrays: its nodes and the unused slot 0.
inline int32_t nodeSlots(int32_t size) { return 2 * (size / kLeaf); }

// Coordinates padded to whole vectors of four; the padding never decides.
inline int32_t paddedWidth(int32_t d) { return (d + 3) / 4 * 4; }
// Members in whole groups of four.
inline int32_t paddedGroups(int32_t members) { return (members + 3) / 4 * 4; }

// A candidate as the searches take it: its searched objectives, and the same
// in single precision for the sketches.
struct Query {
    const double *point;
    const float *single;
};

// Coordinate m of four members of a leaf, and which of them pass.
typedef float Lanes __attribute__((vector_size(4 * sizeof(float))));
typedef int32_t LaneMask __attribute__((vector_size(4 * sizeof(int32_t))));
static_assert(kLeaf % 4 == 0 && kLeaf <= 32, "a leaf's members are screened four at a time into 32 bits");

}  // namespace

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

namespace {

// D > 0 fixes the number of coordinates at compile time, for the common small
// cases; D = 0 takes it from d.
template <int32_t D>
inline bool notWorse(const double *p, const double *c, int32_t d) {
    const int32_t n = D > 0 ? D : d;
    for (int32_t m = 0; m < n; ++m)
        if (p[m] > c[m]) return false;
    return true;
}

// The same on all coordinates at once, two at a time: one branch for the
// whole member, where a scan meets members that fail at any coordinate.
typedef double Pair __attribute__((vector_size(16)));
typedef int64_t PairMask __attribute__((vector_size(16)));

template <int32_t D>
inline bool notWorseAnywhere(const double *p, const double *c, int32_t d) {
    const int32_t n = D > 0 ? D : d;
    PairMask worse = {0, 0};
    int32_t m = 0;
    for (; m + 2 <= n; m += 2) {
        Pair a, b;
        memcpy(&a, p + m, sizeof a);
        memcpy(&b, c + m, sizeof b);
        worse |= (PairMask)(a > b);
    }
    bool any = (worse[0] | worse[1]) != 0;
    if (m < n) any |= p[m] > c[m];
    return !any;
}

inline void copyPoint(double *to, const double *from, int32_t d) {
    for (int32_t m = 0; m < d; ++m) to[m] = from[m];
}

inline void swapMembers(int32_t *memberIndex, double *point, int32_t a, int32_t b, int32_t d) {
    int32_t t = memberIndex[a];
    memberIndex[a] = memberIndex[b];
    memberIndex[b] = t;
    double *pa = point + (size_t)a * d;
    double *pb = point + (size_t)b * d;
    for (int32_t m = 0; m < d; ++m) {
        double v = pa[m];
        pa[m] = pb[m];
        pb[m] = v;
    }
}

// Rearranges members [lo, hi) so that those before mid have coordinate axis no
// greater than those from mid on, unless a pivot sequence that would make the
// selection quadratic cuts it short. Only balance depends on it: queries use
// the nodes' minima, never the split, so a cut-short selection leaves a worse
// split but the same answers.
void selectMedian(int32_t *memberIndex, double *point, int32_t lo, int32_t hi, int32_t mid, int32_t axis, int32_t d) {
    for (int32_t rounds = 0; hi - lo > 1 && rounds < kSelectionRounds; ++rounds) {
        int32_t a = lo, b = lo + (hi - lo) / 2, c = hi - 1;
        double va = point[(size_t)a * d + axis], vb = point[(size_t)b * d + axis], vc = point[(size_t)c * d + axis];
        double pivot = va < vb ? (vb < vc ? vb : (va < vc ? vc : va)) : (va < vc ? va : (vb < vc ? vc : vb));
        // Three-way partition: [lo, lt) < pivot, [lt, gt) == pivot, [gt, hi) > pivot.
        int32_t lt = lo, i = lo, gt = hi;
        while (i < gt) {
            double v = point[(size_t)i * d + axis];
            if (v < pivot) {
                swapMembers(memberIndex, point, lt++, i++, d);
            } else if (v > pivot) {
                swapMembers(memberIndex, point, i, --gt, d);
            } else {
                ++i;
            }
        }
        if (mid < lt) {
            hi = lt;
        } else if (mid >= gt) {
            lo = gt;
        } else {
            return;
        }
    }
}

// A tree being built: its members and every node's box in full precision.
struct Build {
    Tree *tree;
    double *box;  // per node: D minima, then D maxima
};

void boundLeaf(Build *build, int32_t node, int32_t lo, int32_t hi, int32_t d) {
    Tree *tree = build->tree;
    double *lower = build->box + (size_t)node * 2 * d;
    double *upper = lower + d;
    copyPoint(lower, tree->point + (size_t)lo * d, d);
    copyPoint(upper, tree->point + (size_t)lo * d, d);
    int32_t highest = tree->memberIndex[lo];
    for (int32_t i = lo + 1; i < hi; ++i) {
        const double *p = tree->point + (size_t)i * d;
        for (int32_t m = 0; m < d; ++m) {
            if (p[m] < lower[m]) lower[m] = p[m];
            if (p[m] > upper[m]) upper[m] = p[m];
        }
        if (tree->memberIndex[i] > highest) highest = tree->memberIndex[i];
    }
    tree->highest[node] = highest;
}

// Builds node (covering members [lo, hi)) and everything below it; the halves
// are split by count, so every leaf holds kLeaf members. On entry the node's
// box serves only to choose the axis to split: at the root it holds the
// members' bounds, below it the parent's box cut at the split value, which
// holds the members only when the median selection ran to its end. On return
// it holds their exact bounds. Splits choose among coordinates splitFrom ...
// d - 1.
void buildNode(Build *build, int32_t node, int32_t lo, int32_t hi, int32_t d, int32_t splitFrom) {
    if (hi - lo <= kLeaf) {
        boundLeaf(build, node, lo, hi, d);
        return;
    }
    Tree *tree = build->tree;
    double *lower = build->box + (size_t)node * 2 * d;
    double *upper = lower + d;
    int32_t axis = splitFrom;
    for (int32_t m = splitFrom + 1; m < d; ++m)
        if (upper[m] - lower[m] > upper[axis] - lower[axis]) axis = m;
    int32_t mid = lo + (hi - lo) / 2;
    selectMedian(tree->memberIndex, tree->point, lo, hi, mid, axis, d);
    const double split = tree->point[(size_t)mid * d + axis];
    const int32_t left = 2 * node, right = left + 1;
    double *leftBox = build->box + (size_t)left * 2 * d;
    double *rightBox = build->box + (size_t)right * 2 * d;
    copyPoint(leftBox, lower, 2 * d);
    copyPoint(rightBox, lower, 2 * d);
    leftBox[d + axis] = split;
    rightBox[axis] = split;
    buildNode(build, left, lo, mid, d, splitFrom);
    buildNode(build, right, mid, hi, d, splitFrom);
    for (int32_t m = 0; m < d; ++m) {
        lower[m] = leftBox[m] < rightBox[m] ? leftBox[m] : rightBox[m];
        upper[m] = leftBox[d + m] > rightBox[d + m] ? leftBox[d + m] : rightBox[d + m];
    }
    tree->highest[node] = tree->highest[left] > tree->highest[right] ? tree->highest[left] : tree->highest[right];
}

void releaseTree(Tree *tree) {
    calvorinReleaseMemory(tree->memberIndex);
    calvorinReleaseMemory(tree->point);
    calvorinReleaseMemory(tree->sketch);
    calvorinReleaseMemory(tree->lowest);
    calvorinReleaseMemory(tree->highest);
}

// The single-precision forms the searches read: per leaf, each coordinate of
// its members side by side; per node, its minima, padded with -inf, which is
// never worse. The conversion is monotone: a value at or below another stays
// at or below it, so neither form ever makes a member look worse than it is.
void sketchTree(Tree *tree, const double *box, int32_t d) {
    for (int32_t i = 0; i < tree->size; ++i) {
        float *lanes = tree->sketch + (size_t)(i / kLeaf) * kLeaf * d + i % kLeaf;
        for (int32_t m = 0; m < d; ++m) lanes[(size_t)m * kLeaf] = (float)tree->point[(size_t)i * d + m];
    }
    const int32_t padded = paddedWidth(d);
    for (int32_t node = kRoot; node < nodeSlots(tree->size); ++node) {
        float *lowest = tree->lowest + (size_t)node * padded;
        for (int32_t m = 0; m < padded; ++m)
            lowest[m] = m < d ? (float)box[(size_t)node * 2 * d + m] : -__builtin_huge_valf();
    }
}

// A tree over the given members, which it takes over in order to rearrange;
// on failure they stay the caller's. False only when memory runs out.
bool buildTree(Tree *tree, int32_t *memberIndex, double *point, int32_t size, int32_t d, int32_t splitFrom) {
    const int32_t nodes = nodeSlots(size);
    tree->size = size;
    tree->memberIndex = memberIndex;
    tree->point = point;
    tree->highest = static_cast<int32_t *>(calvorinAllocateMemory((size_t)nodes * sizeof(int32_t)));
    tree->sketch = static_cast<float *>(calvorinAllocateMemory((size_t)size * d * sizeof(float)));
    tree->lowest = static_cast<float *>(calvorinAllocateMemory((size_t)nodes * paddedWidth(d) * sizeof(float)));
    Build build = {tree, static_cast<double *>(calvorinAllocateMemory((size_t)nodes * 2 * d * sizeof(double)))};
    if (build.box == nullptr || tree->highest == nullptr || tree->sketch == nullptr || tree->lowest == nullptr) {
        calvorinReleaseMemory(build.box);
        calvorinReleaseMemory(tree->highest);
        calvorinReleaseMemory(tree->sketch);
        calvorinReleaseMemory(tree->lowest);
        return false;
    }
    boundLeaf(&build, kRoot, 0, size, d);
    buildNode(&build, kRoot, 0, size, d, splitFrom);
    sketchTree(tree, build.box, d);
    calvorinReleaseMemory(build.box);
    return true;
}

// One bit per lane: set where the lane is all ones.
inline uint32_t laneBits(LaneMask mask) {
#if defined(__SSE__)
    return (uint32_t)__builtin_ia32_movmskps((Lanes)mask);
#else
    return (uint32_t)(mask[0] != 0) | (uint32_t)(mask[1] != 0) << 1 | (uint32_t)(mask[2] != 0) << 2 |
           (uint32_t)(mask[3] != 0) << 3;
#endif
}

// Four members whose coordinate m stands at first + m * stride, one lane
// each: as bits, those whose sketch is not worse than the candidate's in any
// coordinate, every coordinate without a branch.
template <int32_t D>
inline uint32_t screenFour(const float *first, size_t stride, const float *single, int32_t d) {
    const int32_t n = D > 0 ? D : d;
    LaneMask pass = {-1, -1, -1, -1};
    for (int32_t m = 0; m < n; ++m) {
        Lanes lanes;
        memcpy(&lanes, first + (size_t)m * stride, sizeof lanes);
        const Lanes limit = {single[m], single[m], single[m], single[m]};
        pass &= (LaneMask)(lanes <= limit);
    }
    return laneBits(pass);
}

// The members of a leaf whose sketch is not worse than the candidate's in any
// coordinate, as bits: all those not worse than the candidate, and maybe
// more. Four members at a time, every coordinate without a branch.
template <int32_t D>
uint32_t screenLeaf(const float *sketch, const float *single, int32_t d) {
    uint32_t passing = 0;
    for (int32_t group = 0; group < kLeaf; group += 4)
        passing |= screenFour<D>(sketch + group, kLeaf, single, d) << group;
    return passing;
}

// Whether a node's minima are worse than the candidate's in some coordinate,
// in single precision: then they are in full precision too, and so is every
// member below it in that coordinate.
template <int32_t D>
inline bool anyWorse(const float *lowest, const float *single, int32_t d) {
    const int32_t padded = paddedWidth(D > 0 ? D : d);
    LaneMask worse = {0, 0, 0, 0};
    for (int32_t m = 0; m < padded; m += 4) {
        Lanes a, b;
        memcpy(&a, lowest + m, sizeof a);
        memcpy(&b, single + m, sizeof b);
        worse |= (LaneMask)(a > b);
    }
    return laneBits(worse) != 0;
}

// The highest member index above best of a leaf member not worse than the
// candidate, or best; *at is set to where that member's coordinates are kept.
template <int32_t D>
int32_t searchLeaf(const Tree *tree, int32_t leaf, const Query &q, int32_t d, int32_t best, const double **at) {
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

// The highest member index in the tree of a member not worse than the
// candidate, or -1, with *at as searchLeaf sets it. The nodes test their
// minima alone: a box wholly not worse than the candidate is rare enough that
// testing for it costs more than it saves.
template <int32_t D>
int32_t searchTree(const Tree *tree, const Query &q, int32_t dynamic, const double **at) {
    const int32_t d = D > 0 ? D : dynamic;
    const int32_t padded = paddedWidth(d);
    const int32_t leaves = tree->size / kLeaf;
    int32_t stack[kMaxDepth * 2];
    int32_t top = 0;
    int32_t best = -1;
    stack[top++] = kRoot;
    while (top > 0) {
        int32_t node = stack[--top];
        if (tree->highest[node] <= best) continue;
        if (anyWorse<D>(tree->lowest + (size_t)node * padded, q.single, d)) continue;
        if (node >= leaves) {
            best = searchLeaf<D>(tree, node - leaves, q, d, best, at);
            continue;
        }
        int32_t left = 2 * node, right = left + 1;
        // Both children's minima are on their way while the first is examined.
        __builtin_prefetch(tree->lowest + (size_t)left * padded);
        __builtin_prefetch(tree->lowest + (size_t)right * padded);
        if (tree->highest[left] > tree->highest[right]) {
            stack[top++] = right;
            stack[top++] = left;
        } else {
            stack[top++] = left;
            stack[top++] = right;
        }
    }
    return best;
}

// The highest member index in the forest of a member not worse than the
// candidate, or -1: the tail, then the trees newest first, and the first
// place that holds one holds the highest. *at is set to where that member's
// coordinates are kept.
template <int32_t D>
int32_t searchForest(const FrontForest *forest, const Query &q, int32_t dynamic, const double **at) {
    const int32_t d = D > 0 ? D : dynamic;
    // Four members to one screen, without a branch per member: most fail.
    for (int32_t group = (forest->tailCount + 3) / 4 - 1; group >= 0; --group) {
        const int32_t held = forest->tailCount - 4 * group;
        uint32_t passing = screenFour<D>(forest->tailSketch + (size_t)group * 4 * d, 4, q.single, d) &
                           (held >= 4 ? 15u : (1u << held) - 1);
        for (; passing != 0; passing &= ~(1u << (31 - __builtin_clz(passing)))) {
            const int32_t i = 4 * group + 31 - __builtin_clz(passing);
            if (notWorse<D>(forest->tailPoint + (size_t)i * d, q.point, d)) {
                *at = forest->tailPoint + (size_t)i * d;
                return forest->tailMemberIndex[i];
            }
        }
    }
    for (int32_t t = forest->treeCount - 1; t >= 0; --t) {
        int32_t j = searchTree<D>(&forest->trees[t], q, d, at);
        if (j >= 0) return j;
    }
    return -1;
}

// The forest search with the number of coordinates fixed at compile time up
// to twelve, which makes every loop over them straight code.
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
// into memberIndex and point, which have room for all of them.
void gatherMembers(const FrontForest *forest, int32_t folded, int32_t *memberIndex, double *point, int32_t d) {
    int32_t filled = 0;
    for (int32_t t = forest->treeCount - folded; t < forest->treeCount; ++t) {
        const Tree *old = &forest->trees[t];
        memcpy(memberIndex + filled, old->memberIndex, (size_t)old->size * sizeof(int32_t));
        memcpy(point + (size_t)filled * d, old->point, (size_t)old->size * d * sizeof(double));
        filled += old->size;
    }
    memcpy(memberIndex + filled, forest->tailMemberIndex, (size_t)kBlock * sizeof(int32_t));
    memcpy(point + (size_t)filled * d, forest->tailPoint, (size_t)kBlock * d * sizeof(double));
}

// Turns a full tail into a tree, together with the trees it folds. False
// only when memory runs out, and then the forest is as it was.
bool flushTail(FastProbe *fast, FrontForest *forest) {
    const int32_t d = fast->dimensions;
    if (!reserveTree(forest)) return false;
    int32_t size;
    const int32_t folded = treesToFold(forest, &size);
    int32_t *memberIndex = static_cast<int32_t *>(calvorinAllocateMemory((size_t)size * sizeof(int32_t)));
    double *point = static_cast<double *>(calvorinAllocateMemory((size_t)size * d * sizeof(double)));
    const bool held = memberIndex != nullptr && point != nullptr;
    if (held) gatherMembers(forest, folded, memberIndex, point, d);
    Tree tree;
    if (!held || !buildTree(&tree, memberIndex, point, size, d, fast->splitFrom)) {
        calvorinReleaseMemory(memberIndex);
        calvorinReleaseMemory(point);
        return false;
    }
    for (int32_t t = forest->treeCount - folded; t < forest->treeCount; ++t) releaseTree(&forest->trees[t]);
    forest->treeCount -= folded;
    forest->trees[forest->treeCount++] = tree;
    forest->tailCount = 0;
    return true;
}

// Adds member j of the front, its searched objectives at point, to the
// front's forest; j is above every member index the forest holds. False only
// when memory runs out.
bool addToForest(FastProbe *fast, FrontForest *forest, int32_t j, const double *point) {
    const int32_t d = fast->dimensions;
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
    copyPoint(forest->tailPoint + (size_t)i * d, point, d);
    float *lanes = forest->tailSketch + (size_t)(i / 4) * 4 * d + i % 4;
    // A group's lanes beyond the count are masked off, but never left unset.
    if (i % 4 == 0) {
        for (int32_t m = 0; m < 4 * d; ++m) lanes[m] = 0;
    }
    for (int32_t m = 0; m < d; ++m) lanes[(size_t)m * 4] = (float)point[m];
    forest->tailMemberIndex[forest->tailCount++] = j;
    if (forest->tailCount == kBlock) return flushTail(fast, forest);
    return true;
}

void releaseForest(FrontForest *forest) {
    for (int32_t t = 0; t < forest->treeCount; ++t) releaseTree(&forest->trees[t]);
    calvorinReleaseMemory(forest->trees);
    calvorinReleaseMemory(forest->tailMemberIndex);
    calvorinReleaseMemory(forest->tailPoint);
    calvorinReleaseMemory(forest->tailSketch);
}

// Room for front slot k in the per-front arrays, grown by doubling.
bool reserveFront(FastProbe *fast, int32_t k) {
    if (k < fast->capacity) return true;
    int32_t capacity = fast->capacity < 16 ? 16 : fast->capacity;
    while (capacity <= k) capacity = capacity > N / 2 ? N : 2 * capacity;
    if (fast->dimensions == 0) {
        double *newest =
            static_cast<double *>(calvorinResizeMemory(fast->newest, (size_t)capacity * M * sizeof(double)));
        if (newest == nullptr) return false;
        fast->newest = newest;
    } else {
        FrontForest *forests =
            static_cast<FrontForest *>(calvorinResizeMemory(fast->forests, (size_t)capacity * sizeof(FrontForest)));
        if (forests == nullptr) return false;
        for (int32_t i = fast->capacity; i < capacity; ++i) forests[i] = FrontForest{};
        fast->forests = forests;
    }
    fast->capacity = capacity;
    return true;
}

// NaN as the index holds it: never worse, whatever it is compared with.
inline double memberValue(double x) { return x == x ? x : -__builtin_huge_val(); }
inline double candidateValue(double x) { return x == x ? x : __builtin_huge_val(); }

// Makes row c the candidate the searches compare with: its row as it is, its
// searched objectives with NaN held as the index holds it, and those in single
// precision. A row already loaded is kept, since a placement probes many
// fronts with one candidate.
void loadCandidate(FastProbe *fast, int32_t c) {
    if (fast->loadedRow == c) return;
    bool holdsNaN = false;
    for (int32_t m = 0; m < M; ++m) {
        double v = objective(c, m);
        fast->candidateRow[m] = v;
        holdsNaN |= v != v;
    }
    for (int32_t m = 0; m < fast->dimensions; ++m) {
        fast->candidate[m] = candidateValue(fast->candidateRow[m + fast->firstObjective]);
        fast->candidateSingle[m] = (float)fast->candidate[m];
    }
    fast->candidateHoldsNaN = holdsNaN;
    fast->loadedRow = c;
}

bool samePoint(const double *p, const double *c, int32_t d) {
    for (int32_t m = 0; m < d; ++m)
        if (!(p[m] == c[m])) return false;
    return true;
}

// On the rows themselves, where NaN equals nothing.
bool identicalToCandidate(const FastProbe *fast, int32_t p) {
    if (fast->candidateHoldsNaN) return false;
    for (int32_t m = 0; m < M; ++m)
        if (!(objective(p, m) == fast->candidateRow[m])) return false;
    return true;
}

// Whether member p, whose searched objectives stand at stored, is identical to
// the candidate. Without NaN the stored values can tell. With NaN they can
// still tell a difference, for a candidate without NaN, which is held as it
// is: a member's NaN, held as -inf, differs from it unless it is -inf there.
// Only a match sends the question to the rows.
bool identicalMember(const FastProbe *fast, const double *stored, int32_t p) {
    if (fast->candidateHoldsNaN || !samePoint(stored, fast->candidate, fast->dimensions)) return false;
    if (!fast->exactPoints) return identicalToCandidate(fast, p);
    return objective(p, 0) == fast->candidateRow[0];
}

// Node of the newest-member tree: the largest value of each objective below it.
void boundFromChildren(double *bound, int64_t node, int32_t d) {
    double *to = bound + (size_t)node * d;
    const double *left = bound + (size_t)(2 * node) * d, *right = left + d;
    for (int32_t m = 0; m < d; ++m) to[m] = left[m] > right[m] ? left[m] : right[m];
}

// Grows the newest-member tree to hold front k, keeping what it holds.
bool reserveNewest(FastProbe *fast, int32_t k) {
    if (k < fast->newestLeaves) return true;
    const int32_t d = fast->dimensions;
    int64_t leaves = fast->newestLeaves == 0 ? 16 : fast->newestLeaves;
    while (leaves <= k) leaves *= 2;
    double *bound = static_cast<double *>(calvorinAllocateZeroed((size_t)2 * leaves * d, sizeof(double)));
    if (bound == nullptr) return false;
    if (fast->newestBound != nullptr) {
        memcpy(bound + (size_t)leaves * d, fast->newestBound + (size_t)fast->newestLeaves * d,
               (size_t)fast->newestLeaves * d * sizeof(double));
    }
    calvorinReleaseMemory(fast->newestBound);
    fast->newestBound = bound;
    fast->newestLeaves = leaves;
    if (M > 3) {
        for (int64_t node = leaves - 1; node >= kRoot; --node) boundFromChildren(bound, node, d);
    }
    return true;
}

const double *newestOf(const FastProbe *fast, int32_t k) {
    return fast->newestBound + (size_t)(fast->newestLeaves + k) * fast->dimensions;
}

// The bounds above the leaves serve the sequential search alone.
void updateNewest(FastProbe *fast, int32_t k, int32_t row) {
    const int32_t d = fast->dimensions;
    double *leaf = fast->newestBound + (size_t)(fast->newestLeaves + k) * d;
    for (int32_t m = 0; m < d; ++m) leaf[m] = memberValue(objective(row, m + fast->firstObjective));
    if (M <= 3) return;
    for (int64_t node = (fast->newestLeaves + k) / 2; node >= kRoot; node /= 2)
        boundFromChildren(fast->newestBound, node, d);
}

// First front from lo on, below fronts, whose newest member is worse than c in
// some objective; fronts when there is none but the node's range reaches
// fronts, and -1 when its range lies below fronts and holds none. A node
// whose bound is worse holds such a front, so this descends along one path.
int64_t firstWorse(const FastProbe *fast, int64_t node, int64_t lo, int64_t width, int32_t fronts, const double *c) {
    if (lo >= fronts) return lo;
    if (lo + width <= fronts && notWorse<0>(fast->newestBound + (size_t)node * fast->dimensions, c, fast->dimensions))
        return -1;
    if (width == 1) return lo;
    int64_t found = firstWorse(fast, 2 * node, lo, width / 2, fronts, c);
    if (found >= 0) return found;
    return firstWorse(fast, 2 * node + 1, lo + width / 2, width / 2, fronts, c);
}

// First front from lo on, below fronts, whose newest member is identical to
// the candidate, or -1. Below fronts every newest member is not worse than the
// candidate, so an identical one must reach it in every searched objective;
// a node whose bound falls short in one holds none (the empty leaves beyond
// the last front hold 0, which only loosens the bound).
int64_t firstIdentical(const FastProbe *fast, const FrontTable *table, int64_t node, int64_t lo, int64_t width,
                       int32_t fronts) {
    if (lo >= fronts) return -1;
    const double *bound = fast->newestBound + (size_t)node * fast->dimensions;
    for (int32_t m = 0; m < fast->dimensions; ++m)
        if (bound[m] < fast->candidate[m]) return -1;
    if (width == 1) {
        const int32_t k = (int32_t)lo;
        return identicalToCandidate(fast, table->fronts[k][table->frontSize[k] - 1]) ? lo : -1;
    }
    int64_t found = firstIdentical(fast, table, 2 * node, lo, width / 2, fronts);
    if (found >= 0) return found;
    return firstIdentical(fast, table, 2 * node + 1, lo + width / 2, width / 2, fronts);
}

// Whether the presort leaves some row below an earlier one in objective 0,
// NaN aside: only NaN's broken transitivity can.
bool firstObjectiveOutOfOrder(SortState *state, const int32_t *order) {
    const double *leading = state->index->leading;
    double highest = -__builtin_huge_val();
    for (int32_t i = 0; i < N; ++i) {
        double v = leading != nullptr ? leading[(size_t)i * M] : objective(order[i], 0);
        if (v < highest) return true;
        if (v > highest) highest = v;
    }
    return false;
}
}  // namespace

double **leadingObjectives(SortState *state) {
    return state->index != nullptr && M <= 2 ? &state->index->leading : nullptr;
}

bool prepareIndex(SortState *state) {
    state->index = nullptr;
    FastProbe *fast = static_cast<FastProbe *>(calvorinAllocateZeroed(1, sizeof(FastProbe)));
    if (fast == nullptr) return false;
    fast->loadedRow = 0;
    state->index = fast;
    return true;
}

bool settleIndex(SortState *state, const int32_t *order, bool consistent) {
    FastProbe *fast = state->index;
    fast->exactPoints = consistent;
    fast->laddered = consistent && M <= 2;
    if (M == 2) return true;
    const bool allObjectives = !consistent && firstObjectiveOutOfOrder(state, order);
    if (M == 1 && !allObjectives) return true;
    fast->laddered = false;
    fast->firstObjective = allObjectives ? 0 : 1;
    fast->dimensions = M - fast->firstObjective;
    fast->splitFrom = fast->dimensions > 1 && fast->firstObjective == 0 ? 1 : 0;
    fast->candidate = static_cast<double *>(calvorinAllocateMemory((size_t)fast->dimensions * sizeof(double)));
    fast->candidateSingle =
        static_cast<float *>(calvorinAllocateZeroed((size_t)paddedWidth(fast->dimensions), sizeof(float)));
    fast->candidateRow = static_cast<double *>(calvorinAllocateMemory((size_t)M * sizeof(double)));
    return fast->candidate != nullptr && fast->candidateSingle != nullptr && fast->candidateRow != nullptr;
}

// Makes key as front k's newest key, unless that breaks the keys' order,
// which ends the ladder's use for this sort.
static bool ladderNewest(FastProbe *fast, int32_t k, double key) {
    const KeyLadder *ladder = &fast->ladder;
    if ((k > 0 && ladderKey(ladder, k - 1) > key) || (k + 1 < ladder->count && ladderKey(ladder, k + 1) < key)) {
        fast->laddered = false;
        return true;
    }
    return ladderPut(&fast->ladder, k, key);
}

static bool recordMember(SortState *state, int32_t k, int32_t j, int32_t c) {
    FastProbe *fast = state->index;
    if (!reserveFront(fast, k)) return false;
    if (fast->dimensions == 0) {
        const double *row = fast->leading + (size_t)state->position * M;
        for (int32_t m = 0; m < M; ++m) fast->newest[(size_t)k * M + m] = row[m];
        return !fast->laddered || ladderNewest(fast, k, row[M - 1]);
    }
    // The newest member lives in the newest-member tree alone; it joins the
    // front's forest when the next member arrives.
    if (!reserveNewest(fast, k)) return false;
    if (j > 0 && !addToForest(fast, &fast->forests[k], j - 1, newestOf(fast, k))) return false;
    updateNewest(fast, k, c);
    return true;
}

int32_t skipDominatingFronts(SortState *state, int32_t c, bool *identical) {
    FastProbe *fast = state->index;
    FrontTable *table = &state->table;
    *identical = false;
    if (M <= 3) return 0;
    loadCandidate(fast, c);
    const int32_t fronts = table->frontCount;
    int64_t found = firstWorse(fast, kRoot, 0, fast->newestLeaves, fronts, fast->candidate);
    const int32_t first = found < 0 ? fronts : (int32_t)found;
    // Without NaN an identical newest member can only stand in the last of
    // these fronts: a later front's members are dominated by some member of
    // every earlier front, and no member of a front dominates another. With NaN
    // neither holds, and the bounds find the first.
    int32_t taker = first;
    if (first > 0 && fast->exactPoints) {
        if (identicalToCandidate(fast, table->fronts[first - 1][table->frontSize[first - 1] - 1])) taker = first - 1;
    } else if (first > 0 && !fast->candidateHoldsNaN) {
        int64_t k = firstIdentical(fast, table, kRoot, 0, fast->newestLeaves, first);
        if (k >= 0) taker = (int32_t)k;
    }
    *identical = taker < first;
    table->comparisonCount += (ComparisonCount)taker;
    return taker;
}

bool openFrontIndex(SortState *state, int32_t k, int32_t c) { return recordMember(state, k, 0, c); }

bool appendToFrontIndex(SortState *state, int32_t k, int32_t c) {
    return recordMember(state, k, state->table.frontSize[k], c);
}

// The probe of front k for candidate c through the newest-member tree and the
// front's forest: finds j and counts as the reference probe does.
bool indexedProbe(SortState *state, int32_t k, int32_t c) {
    FastProbe *fast = state->index;
    FrontTable *table = &state->table;
    const int32_t size = table->frontSize[k];
    loadCandidate(fast, c);
    const FrontForest *forest = &fast->forests[k];
    int32_t j;
    bool identical;
    const double *newest = newestOf(fast, k);
    if (notWorse<0>(newest, fast->candidate, fast->dimensions)) {
        j = size - 1;
        identical = identicalMember(fast, newest, table->fronts[k][j]);
    } else {
        const double *stored = nullptr;
        j = searchForestOf(forest, Query{fast->candidate, fast->candidateSingle}, fast->dimensions, &stored);
        if (j < 0) {
            table->comparisonCount += (ComparisonCount)size;
            return false;
        }
        identical = identicalMember(fast, stored, table->fronts[k][j]);
    }
    if (identical) {
        table->comparisonCount += (ComparisonCount)(size - 1 - j);
        return false;
    }
    table->comparisonCount += (ComparisonCount)(size - j);
    return true;
}

void releaseIndex(SortState *state) {
    FastProbe *fast = state->index;
    if (fast == nullptr) return;
    if (fast->forests != nullptr) {
        for (int32_t k = 0; k < fast->capacity; ++k) releaseForest(&fast->forests[k]);
    }
    calvorinReleaseMemory(fast->forests);
    calvorinReleaseMemory(fast->newest);
    calvorinReleaseMemory(fast->leading);
    calvorinReleaseMemory(fast->newestBound);
    calvorinReleaseMemory(fast->candidate);
    calvorinReleaseMemory(fast->candidateRow);
    calvorinReleaseMemory(fast->candidateSingle);
    releaseLadder(&fast->ladder);
    calvorinReleaseMemory(fast->probes);
    calvorinReleaseMemory(fast);
    state->index = nullptr;
}
