// Building the static k-d tree of kdtree.h: the members split by count at the
// median of the widest coordinate, every node's exact box computed on the
// way, and then the single-precision forms the searches read.
#include "kdtree.h"

#include "memory.h"

namespace {

const int32_t kSelectionRounds = 64;  // partitions one median selection makes, at most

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
    tree->highestMember[node] = highest;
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
        CALVORIN_ASSERT(hi - lo == kLeaf);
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
    tree->highestMember[node] =
        tree->highestMember[left] > tree->highestMember[right] ? tree->highestMember[left] : tree->highestMember[right];
}

// The single-precision forms the searches read: per leaf, each coordinate of
// its members side by side; per node, its minima, padded with -inf, which is
// never worse.
void sketchTree(Tree *tree, const double *box, int32_t d) {
    for (int32_t i = 0; i < tree->size; ++i) {
        float *lanes = tree->sketch + (size_t)(i / kLeaf) * kLeaf * d + i % kLeaf;
        for (int32_t m = 0; m < d; ++m) lanes[(size_t)m * kLeaf] = (float)tree->point[(size_t)i * d + m];
    }
    const int32_t padded = paddedWidth(d);
    for (int32_t node = kRoot; node < nodeSlots(tree->size); ++node) {
        float *minima = tree->minima + (size_t)node * padded;
        for (int32_t m = 0; m < padded; ++m)
            minima[m] = m < d ? (float)box[(size_t)node * 2 * d + m] : -__builtin_huge_valf();
    }
}

}  // namespace

bool buildTree(Tree *tree, int32_t *memberIndex, double *point, int32_t size, int32_t d, int32_t splitFrom) {
    const int32_t nodes = nodeSlots(size);
    CALVORIN_ASSERT(size % kLeaf == 0 && ((size / kLeaf) & (size / kLeaf - 1)) == 0);
    tree->size = size;
    tree->memberIndex = memberIndex;
    tree->point = point;
    tree->highestMember = static_cast<int32_t *>(calvorinAllocateMemory((size_t)nodes * sizeof(int32_t)));
    tree->sketch = static_cast<float *>(calvorinAllocateMemory((size_t)size * d * sizeof(float)));
    tree->minima = static_cast<float *>(calvorinAllocateMemory((size_t)nodes * paddedWidth(d) * sizeof(float)));
    Build build = {tree, static_cast<double *>(calvorinAllocateMemory((size_t)nodes * 2 * d * sizeof(double)))};
    if (build.box == nullptr || tree->highestMember == nullptr || tree->sketch == nullptr || tree->minima == nullptr) {
        calvorinReleaseMemory(build.box);
        calvorinReleaseMemory(tree->highestMember);
        calvorinReleaseMemory(tree->sketch);
        calvorinReleaseMemory(tree->minima);
        return false;
    }
    boundLeaf(&build, kRoot, 0, size, d);
    buildNode(&build, kRoot, 0, size, d, splitFrom);
    sketchTree(tree, build.box, d);
    calvorinReleaseMemory(build.box);
    CALVORIN_ASSERT(treeIsSound(tree, d));
    return true;
}

bool treeIsSound(const Tree *tree, int32_t d) {
    const int32_t leaves = tree->size / kLeaf;
    if (tree->size % kLeaf != 0 || leaves == 0 || (leaves & (leaves - 1)) != 0) return false;
    const int32_t padded = paddedWidth(d);
    for (int32_t i = 0; i < tree->size; ++i) {
        const float *lanes = tree->sketch + (size_t)(i / kLeaf) * kLeaf * d + i % kLeaf;
        for (int32_t m = 0; m < d; ++m)
            if (!(lanes[(size_t)m * kLeaf] == (float)tree->point[(size_t)i * d + m])) return false;
    }
    // Bottom up: each node's members are its leaves' [first, first + width).
    for (int32_t node = nodeSlots(tree->size) - 1; node >= kRoot; --node) {
        int32_t width = 1, first = node;
        while (first < leaves) {
            first *= 2;
            width *= 2;
        }
        first = (first - leaves) * kLeaf;
        width *= kLeaf;
        const float *minima = tree->minima + (size_t)node * padded;
        int32_t highest = -1;
        for (int32_t i = first; i < first + width; ++i) {
            const float *lanes = tree->sketch + (size_t)(i / kLeaf) * kLeaf * d + i % kLeaf;
            for (int32_t m = 0; m < d; ++m)
                if (minima[m] > lanes[(size_t)m * kLeaf]) return false;
            if (tree->memberIndex[i] > highest) highest = tree->memberIndex[i];
        }
        for (int32_t m = d; m < padded; ++m)
            if (minima[m] != -__builtin_huge_valf()) return false;
        if (tree->highestMember[node] != highest) return false;
    }
    return true;
}

void releaseTree(Tree *tree) {
    calvorinReleaseMemory(tree->memberIndex);
    calvorinReleaseMemory(tree->point);
    calvorinReleaseMemory(tree->sketch);
    calvorinReleaseMemory(tree->minima);
    calvorinReleaseMemory(tree->highestMember);
}
