#include "index.h"

// Without NaN, the presort puts every member of a front before the candidate,
// so no member is worse in the first objective. The reference probe visits
// members newest first, counts each until it meets one that is not worse in any
// objective, and stops there: that member ends the probe uncounted when it is
// identical to the candidate and dominates it otherwise. So the probe is fully
// decided by j, the position of the newest member not worse than the candidate
// in objectives 1 ... M - 1:
//   none:        not dominated, frontSize counted;
//   identical:   not dominated, frontSize - 1 - j counted;
//   otherwise:   dominated, frontSize - j counted.
// With one or two objectives, and no NaN, only the newest member matters.
//
// For three or more objectives each front keeps its newest member in a
// segment tree over the fronts (the sequential search also reads the bounds
// above the leaves) and its older members (objectives 1 ... M - 1 only) in a
// forest of static k-d trees over consecutive runs of positions, sizes
// kBlock * kMerge^t in counter fashion, plus a tail of the members not yet in
// a tree. Newer trees hold higher positions, so the first place (newest
// first) that holds any member not worse than the candidate holds j. Each
// tree node keeps the bounding box of its members and their highest position,
// which prunes whole subtrees.

namespace {

const int32_t kLeaf = 8;              // members per leaf
const int32_t kBlock = 32;            // members per smallest tree; a multiple of kLeaf
const int32_t kMerge = 4;             // trees of one size merged into one; a power of two
const int32_t kMaxDepth = 64;         // levels of a tree, at most
const int32_t kSelectionRounds = 64;  // partitions one median selection makes, at most

struct Tree {
    int32_t size;       // kBlock * kMerge^t members
    int32_t *position;  // member positions, in k-d order
    double *point;      // size x D coordinates, in k-d order
    double *box;        // per node: D minima, then D maxima
    int32_t *highest;   // per node: highest position below it
};

}  // namespace

struct FrontForest {
    int32_t tailCount;
    int32_t tailCapacity;
    int32_t *tailPosition;
    double *tailPoint;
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

inline void copyPoint(double *to, const double *from, int32_t d) {
    for (int32_t m = 0; m < d; ++m) to[m] = from[m];
}

inline void swapMembers(int32_t *position, double *point, int32_t a, int32_t b, int32_t d) {
    int32_t t = position[a];
    position[a] = position[b];
    position[b] = t;
    double *pa = point + (size_t)a * d;
    double *pb = point + (size_t)b * d;
    for (int32_t m = 0; m < d; ++m) {
        double v = pa[m];
        pa[m] = pb[m];
        pb[m] = v;
    }
}

// Rearranges members [lo, hi) so that those before mid have coordinate axis no
// greater than those from mid on. Only balance depends on it: queries use the
// nodes' boxes, never the split. So a pivot sequence that would make the
// selection quadratic is cut short, leaving a worse split but the same answers.
void selectMedian(int32_t *position, double *point, int32_t lo, int32_t hi, int32_t mid, int32_t axis, int32_t d) {
    for (int32_t rounds = 0; hi - lo > 1 && rounds < kSelectionRounds; ++rounds) {
        int32_t a = lo, b = lo + (hi - lo) / 2, c = hi - 1;
        double va = point[(size_t)a * d + axis], vb = point[(size_t)b * d + axis], vc = point[(size_t)c * d + axis];
        double pivot = va < vb ? (vb < vc ? vb : (va < vc ? vc : va)) : (va < vc ? va : (vb < vc ? vc : vb));
        // Three-way partition: [lo, lt) < pivot, [lt, gt) == pivot, [gt, hi) > pivot.
        int32_t lt = lo, i = lo, gt = hi;
        while (i < gt) {
            double v = point[(size_t)i * d + axis];
            if (v < pivot) {
                swapMembers(position, point, lt++, i++, d);
            } else if (v > pivot) {
                swapMembers(position, point, i, --gt, d);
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

void boundLeaf(Tree *tree, int32_t node, int32_t lo, int32_t hi, int32_t d) {
    double *lower = tree->box + (size_t)node * 2 * d;
    double *upper = lower + d;
    copyPoint(lower, tree->point + (size_t)lo * d, d);
    copyPoint(upper, tree->point + (size_t)lo * d, d);
    int32_t highest = tree->position[lo];
    for (int32_t i = lo + 1; i < hi; ++i) {
        const double *p = tree->point + (size_t)i * d;
        for (int32_t m = 0; m < d; ++m) {
            if (p[m] < lower[m]) lower[m] = p[m];
            if (p[m] > upper[m]) upper[m] = p[m];
        }
        if (tree->position[i] > highest) highest = tree->position[i];
    }
    tree->highest[node] = highest;
}

// Builds node (covering members [lo, hi)) and everything below it. On entry
// the node's box holds an estimate that contains its members, which is enough
// to choose the axis to split; on return it holds their exact bounds.
void buildNode(Tree *tree, int32_t node, int32_t lo, int32_t hi, int32_t d) {
    if (hi - lo <= kLeaf) {
        boundLeaf(tree, node, lo, hi, d);
        return;
    }
    double *lower = tree->box + (size_t)node * 2 * d;
    double *upper = lower + d;
    int32_t axis = 0;
    for (int32_t m = 1; m < d; ++m)
        if (upper[m] - lower[m] > upper[axis] - lower[axis]) axis = m;
    int32_t mid = lo + (hi - lo) / 2;
    selectMedian(tree->position, tree->point, lo, hi, mid, axis, d);
    const double split = tree->point[(size_t)mid * d + axis];
    const int32_t left = 2 * node + 1, right = left + 1;
    double *leftBox = tree->box + (size_t)left * 2 * d;
    double *rightBox = tree->box + (size_t)right * 2 * d;
    copyPoint(leftBox, lower, 2 * d);
    copyPoint(rightBox, lower, 2 * d);
    leftBox[d + axis] = split;
    rightBox[axis] = split;
    buildNode(tree, left, lo, mid, d);
    buildNode(tree, right, mid, hi, d);
    for (int32_t m = 0; m < d; ++m) {
        lower[m] = leftBox[m] < rightBox[m] ? leftBox[m] : rightBox[m];
        upper[m] = leftBox[d + m] > rightBox[d + m] ? leftBox[d + m] : rightBox[d + m];
    }
    tree->highest[node] = tree->highest[left] > tree->highest[right] ? tree->highest[left] : tree->highest[right];
}

void releaseTree(Tree *tree) {
    releaseMemory(tree->position);
    releaseMemory(tree->point);
    releaseMemory(tree->box);
    releaseMemory(tree->highest);
}

// A tree over the given members, which it takes over in order to rearrange.
bool buildTree(Tree *tree, int32_t *position, double *point, int32_t size, int32_t d) {
    int32_t nodes = 2 * (size / kLeaf) - 1;
    tree->size = size;
    tree->position = position;
    tree->point = point;
    tree->box = static_cast<double *>(allocateMemory((size_t)nodes * 2 * d * sizeof(double)));
    tree->highest = static_cast<int32_t *>(allocateMemory((size_t)nodes * sizeof(int32_t)));
    if (tree->box == nullptr || tree->highest == nullptr) {
        releaseMemory(tree->box);
        releaseMemory(tree->highest);
        return false;
    }
    boundLeaf(tree, 0, 0, size, d);
    buildNode(tree, 0, 0, size, d);
    return true;
}

// Highest position in the tree of a member not worse than c, or -1.
template <int32_t D>
int32_t searchTree(const Tree *tree, const double *c, int32_t dynamic) {
    const int32_t d = D > 0 ? D : dynamic;
    const int32_t leaves = tree->size / kLeaf;
    int32_t stack[kMaxDepth * 2];
    int32_t top = 0;
    int32_t best = -1;
    stack[top++] = 0;
    while (top > 0) {
        int32_t node = stack[--top];
        if (tree->highest[node] <= best) continue;
        const double *lower = tree->box + (size_t)node * 2 * d;
        if (!notWorse<D>(lower, c, d)) continue;
        if (notWorse<D>(lower + d, c, d)) {
            best = tree->highest[node];
            continue;
        }
        if (node >= leaves - 1) {
            int32_t first = (node - (leaves - 1)) * kLeaf;
            for (int32_t i = first; i < first + kLeaf; ++i) {
                if (tree->position[i] > best && notWorse<D>(tree->point + (size_t)i * d, c, d))
                    best = tree->position[i];
            }
            continue;
        }
        int32_t left = 2 * node + 1, right = left + 1;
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

template <int32_t D>
int32_t searchForest(const FrontForest *forest, const double *c, int32_t dynamic) {
    const int32_t d = D > 0 ? D : dynamic;
    for (int32_t i = forest->tailCount - 1; i >= 0; --i) {
        if (notWorse<D>(forest->tailPoint + (size_t)i * d, c, d)) return forest->tailPosition[i];
    }
    for (int32_t t = forest->treeCount - 1; t >= 0; --t) {
        int32_t j = searchTree<D>(&forest->trees[t], c, d);
        if (j >= 0) return j;
    }
    return -1;
}

// Turns a full tail into a tree, then merges the newest trees while two of
// them have the same size.
bool flushTail(FastProbe *fast, FrontForest *forest) {
    const int32_t d = fast->dimensions;
    if (forest->treeCount == forest->treeCapacity) {
        int32_t capacity = forest->treeCapacity == 0 ? 4 : 2 * forest->treeCapacity;
        Tree *trees = static_cast<Tree *>(resizeMemory(forest->trees, (size_t)capacity * sizeof(Tree)));
        if (trees == nullptr) return false;
        forest->trees = trees;
        forest->treeCapacity = capacity;
    }
    int32_t size = kBlock;
    int32_t merged = 0;  // trees folded into the new one
    for (;;) {
        int32_t same = 0;
        while (same < kMerge - 1 && forest->treeCount - merged - same - 1 >= 0 &&
               forest->trees[forest->treeCount - merged - same - 1].size == size)
            ++same;
        if (same < kMerge - 1) break;
        merged += same;
        size *= kMerge;
    }
    int32_t *position = static_cast<int32_t *>(allocateMemory((size_t)size * sizeof(int32_t)));
    double *point = static_cast<double *>(allocateMemory((size_t)size * d * sizeof(double)));
    if (position == nullptr || point == nullptr) {
        releaseMemory(position);
        releaseMemory(point);
        return false;
    }
    int32_t filled = 0;
    for (int32_t t = forest->treeCount - merged; t < forest->treeCount; ++t) {
        const Tree *old = &forest->trees[t];
        for (int32_t i = 0; i < old->size; ++i) position[filled + i] = old->position[i];
        for (size_t i = 0; i < (size_t)old->size * d; ++i) point[(size_t)filled * d + i] = old->point[i];
        filled += old->size;
    }
    for (int32_t i = 0; i < kBlock; ++i) position[filled + i] = forest->tailPosition[i];
    for (size_t i = 0; i < (size_t)kBlock * d; ++i) point[(size_t)filled * d + i] = forest->tailPoint[i];
    Tree tree;
    if (!buildTree(&tree, position, point, size, d)) {
        releaseMemory(position);
        releaseMemory(point);
        return false;
    }
    for (int32_t t = forest->treeCount - merged; t < forest->treeCount; ++t) releaseTree(&forest->trees[t]);
    forest->treeCount -= merged;
    forest->trees[forest->treeCount++] = tree;
    forest->tailCount = 0;
    return true;
}

bool addToForest(FastProbe *fast, FrontForest *forest, int32_t position, const double *point) {
    const int32_t d = fast->dimensions;
    if (forest->tailCount == forest->tailCapacity) {
        int32_t capacity = forest->tailCapacity == 0 ? 1 : 2 * forest->tailCapacity;
        int32_t *positions =
            static_cast<int32_t *>(resizeMemory(forest->tailPosition, (size_t)capacity * sizeof(int32_t)));
        if (positions == nullptr) return false;
        forest->tailPosition = positions;
        double *points = static_cast<double *>(resizeMemory(forest->tailPoint, (size_t)capacity * d * sizeof(double)));
        if (points == nullptr) return false;
        forest->tailPoint = points;
        forest->tailCapacity = capacity;
    }
    double *p = forest->tailPoint + (size_t)forest->tailCount * d;
    copyPoint(p, point, d);
    forest->tailPosition[forest->tailCount++] = position;
    if (forest->tailCount == kBlock) return flushTail(fast, forest);
    return true;
}

void releaseForest(FrontForest *forest) {
    for (int32_t t = 0; t < forest->treeCount; ++t) releaseTree(&forest->trees[t]);
    releaseMemory(forest->trees);
    releaseMemory(forest->tailPosition);
    releaseMemory(forest->tailPoint);
}

// Room for front slot k in the per-front arrays, grown by doubling.
bool reserveFront(FastProbe *fast, int32_t k) {
    if (k < fast->capacity) return true;
    int32_t capacity = fast->capacity < 16 ? 16 : fast->capacity;
    while (capacity <= k) capacity = capacity > N / 2 ? N : 2 * capacity;
    if (fast->dimensions == 0) {
        double *newest = static_cast<double *>(resizeMemory(fast->newest, (size_t)capacity * M * sizeof(double)));
        if (newest == nullptr) return false;
        fast->newest = newest;
    } else {
        FrontForest *forests =
            static_cast<FrontForest *>(resizeMemory(fast->forests, (size_t)capacity * sizeof(FrontForest)));
        if (forests == nullptr) return false;
        for (int32_t i = fast->capacity; i < capacity; ++i) forests[i] = FrontForest{};
        fast->forests = forests;
    }
    fast->capacity = capacity;
    return true;
}

void loadCandidate(FastProbe *fast, int32_t c) {
    if (fast->loadedRow == c) return;
    for (int32_t m = 0; m < fast->dimensions; ++m) fast->candidate[m] = objective(c, m + 1);
    fast->candidateFirst = objective(c, 0);
    fast->loadedRow = c;
}

bool samePoint(const double *p, const double *c, int32_t d) {
    for (int32_t m = 0; m < d; ++m)
        if (!(p[m] == c[m])) return false;
    return true;
}

// Most rows differ in the first objective, which the candidate keeps at hand.
bool identicalToCandidate(const FastProbe *fast, int32_t p) {
    if (!(objective(p, 0) == fast->candidateFirst)) return false;
    for (int32_t m = 1; m < M; ++m)
        if (!(objective(p, m) == fast->candidate[m - 1])) return false;
    return true;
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
    double *bound = static_cast<double *>(allocateZeroed((size_t)2 * leaves * d, sizeof(double)));
    if (bound == nullptr) return false;
    if (fast->newestBound != nullptr) {
        memcpy(bound + (size_t)leaves * d, fast->newestBound + (size_t)fast->newestLeaves * d,
               (size_t)fast->newestLeaves * d * sizeof(double));
    }
    releaseMemory(fast->newestBound);
    fast->newestBound = bound;
    fast->newestLeaves = leaves;
    if (M > 3) {
        for (int64_t node = leaves - 1; node >= 1; --node) boundFromChildren(bound, node, d);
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
    for (int32_t m = 0; m < d; ++m) leaf[m] = objective(row, m + 1);
    if (M <= 3) return;
    for (int64_t node = (fast->newestLeaves + k) / 2; node >= 1; node /= 2)
        boundFromChildren(fast->newestBound, node, d);
}

// First front from lo on, below fronts, whose newest member is worse than c in
// some objective; -1 when every front of the node's range is below fronts and
// none is. A node whose bound is worse holds such a front, so this descends
// along one path.
int64_t firstWorse(const FastProbe *fast, int64_t node, int64_t lo, int64_t width, int32_t fronts, const double *c) {
    if (lo >= fronts) return lo;
    if (lo + width <= fronts && notWorse<0>(fast->newestBound + (size_t)node * fast->dimensions, c, fast->dimensions))
        return -1;
    if (width == 1) return lo;
    int64_t found = firstWorse(fast, 2 * node, lo, width / 2, fronts, c);
    if (found >= 0) return found;
    return firstWorse(fast, 2 * node + 1, lo + width / 2, width / 2, fronts, c);
}

}  // namespace

double *leadingObjectives(SortState *state) { return state->index != nullptr ? state->index->leading : nullptr; }

bool prepareIndex(SortState *state) {
    state->index = nullptr;
    FastProbe *fast = static_cast<FastProbe *>(allocateZeroed(1, sizeof(FastProbe)));
    if (fast == nullptr) return false;
    fast->dimensions = M >= 3 ? M - 1 : 0;
    fast->loadedRow = 0;
    state->index = fast;
    if (fast->dimensions == 0) {
        fast->leading = static_cast<double *>(allocateMemory((size_t)N * M * sizeof(double)));
        if (fast->leading == nullptr) return false;
    } else {
        fast->candidate = static_cast<double *>(allocateMemory((size_t)fast->dimensions * sizeof(double)));
        if (fast->candidate == nullptr) return false;
    }
    return true;
}

static bool recordMember(SortState *state, int32_t k, int32_t j, int32_t c) {
    FastProbe *fast = state->index;
    if (!reserveFront(fast, k)) return false;
    if (fast->dimensions == 0) {
        for (int32_t m = 0; m < M; ++m)
            fast->newest[(size_t)k * M + m] = fast->leading[(size_t)state->position * M + m];
        return true;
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
    int64_t found = firstWorse(fast, 1, 0, fast->newestLeaves, fronts, fast->candidate);
    const int32_t first = found < 0 || found > fronts ? fronts : (int32_t)found;
    // An identical newest member can only stand in the last of these fronts:
    // a later front's members are dominated by some member of every earlier
    // front, and no member of a front dominates another.
    if (first > 0 && identicalToCandidate(fast, table->fronts[first - 1][table->frontSize[first - 1] - 1])) {
        *identical = true;
        table->comparisonCount += (ComparisonCount)(first - 1);
        return first - 1;
    }
    table->comparisonCount += (ComparisonCount)first;
    return first;
}

bool openFrontIndex(SortState *state, int32_t k, int32_t c) { return recordMember(state, k, 0, c); }

bool appendToFrontIndex(SortState *state, int32_t k, int32_t c) {
    return recordMember(state, k, state->table.frontSize[k], c);
}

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
        // Compared in the objectives at hand before the matrix is read.
        j = size - 1;
        identical = samePoint(newest, fast->candidate, fast->dimensions) &&
                    objective(table->fronts[k][j], 0) == fast->candidateFirst;
    } else {
        switch (fast->dimensions) {
            case 2: j = searchForest<2>(forest, fast->candidate, 2); break;
            case 3: j = searchForest<3>(forest, fast->candidate, 3); break;
            case 4: j = searchForest<4>(forest, fast->candidate, 4); break;
            default: j = searchForest<0>(forest, fast->candidate, fast->dimensions); break;
        }
        if (j < 0) {
            table->comparisonCount += (ComparisonCount)size;
            return false;
        }
        identical = identicalToCandidate(fast, table->fronts[k][j]);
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
    releaseMemory(fast->forests);
    releaseMemory(fast->newest);
    releaseMemory(fast->leading);
    releaseMemory(fast->newestBound);
    releaseMemory(fast->candidate);
    releaseMemory(fast);
    state->index = nullptr;
}
