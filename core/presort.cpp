#include "internal.h"

int32_t N = 0;
int32_t M = 0;
const double *f = nullptr;

// Lexicographic order of two rows by ordered IEEE comparison: an objective
// with NaN on either side never decides, and -0 equals +0. With NaN the order
// is not transitive, which the sort below tolerates.
static int compareFrom(int32_t ra, int32_t rb, int32_t first) {
    for (int32_t m = first; m < M; ++m) {
        double x = objective(ra, m);
        double y = objective(rb, m);
        if (x < y) return -1;
        if (x > y) return 1;
    }
    return 0;
}

extern "C" int compare(const void *a, const void *b) {
    if (M <= 0) return 0;
    return compareFrom(*static_cast<const int32_t *>(a), *static_cast<const int32_t *>(b), 0);
}

namespace {

// The first two objectives ride along with the row number, so most
// comparisons never touch the matrix.
struct SortKey {
    double first;
    double second;
    int32_t row;
};

// Same answer as compare() on the two rows.
inline bool before(const SortKey &a, const SortKey &b) {
    if (a.first < b.first) return true;
    if (a.first > b.first) return false;
    if (M < 2) return false;
    if (a.second < b.second) return true;
    if (a.second > b.second) return false;
    return compareFrom(a.row, b.row, 2) < 0;
}

// ---- with NaN: the merge sort, whose arrangement defines the order --------

const int32_t kRun = 24;

// Stable insertion sort of keys[lo, hi). Bounded by lo whatever before() says.
void insertionSort(SortKey *keys, int32_t lo, int32_t hi) {
    for (int32_t i = lo + 1; i < hi; ++i) {
        SortKey moving = keys[i];
        int32_t j = i;
        while (j > lo && before(moving, keys[j - 1])) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = moving;
    }
}

// Stable merge of from[lo, mid) and from[mid, hi) into to[lo, hi): a right
// element goes first only when strictly before. Each step consumes exactly one
// element, so an inconsistent comparator cannot run it out of bounds.
void merge(const SortKey *from, SortKey *to, int32_t lo, int32_t mid, int32_t hi) {
    int32_t i = lo, j = mid, out = lo;
    while (i < mid && j < hi) {
        const bool right = before(from[j], from[i]);
        to[out++] = from[right ? j : i];
        j += right;
        i += !right;
    }
    while (i < mid) to[out++] = from[i++];
    while (j < hi) to[out++] = from[j++];
}

// Bottom-up stable merge sort; returns the buffer holding the result.
SortKey *mergeSort(SortKey *keys, SortKey *scratch, int32_t count) {
    for (int64_t lo = 0; lo < count; lo += kRun)
        insertionSort(keys, (int32_t)lo, (int32_t)(count - lo < kRun ? count : lo + kRun));
    for (int64_t width = kRun; width < count; width *= 2) {
        for (int64_t lo = 0; lo < count; lo += 2 * width) {
            int64_t mid = lo + width < count ? lo + width : count;
            int64_t hi = lo + 2 * width < count ? lo + 2 * width : count;
            merge(keys, scratch, (int32_t)lo, (int32_t)mid, (int32_t)hi);
        }
        SortKey *swap = keys;
        keys = scratch;
        scratch = swap;
    }
    return keys;
}

// Sorts keys[0, count) in place, with scratch of the same size.
void mergeSortInPlace(SortKey *keys, SortKey *scratch, int32_t count) {
    const SortKey *sorted = mergeSort(keys, scratch, count);
    if (sorted != keys) memcpy(keys, sorted, (size_t)count * sizeof(SortKey));
}

// ---- without NaN: buckets by value ----------------------------------------
//
// Without NaN the order is consistent, and any stable sort gives it. Keys go
// into buckets of increasing value, each bucket into smaller ones in the
// cache, until a bucket is small or nearly in order, where insertion sort
// finishes it. A bucket's bounds come either from its values (linear, for
// evenly spread data) or from their bit patterns (for data spread over many
// magnitudes), whichever splits it more evenly. A run of one first objective
// is sorted likewise by the second, and a run of both by the full order.

const int32_t kSmall = 16;   // keys that insertion sort takes at once
const int32_t kNearly = 32;  // largest bucket that leaves a range nearly in order
const int32_t kMaxBuckets = 512;
const int32_t kTopKeys = 512;  // keys per bucket wanted of the first split
const int32_t kMaxDepth = 8;   // splits before the merge sort takes over

// Which of a key's objectives a split orders by.
enum Field { FIRST, SECOND };

inline double valueOf(const SortKey &key, Field field) { return field == FIRST ? key.first : key.second; }

// An unsigned key that orders doubles as < does, -0 and +0 alike; not for NaN.
inline uint64_t radixKey(double x) {
    if (x == 0) x = 0;
    uint64_t bits;
    memcpy(&bits, &x, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (uint64_t(1) << 63);
}

inline int32_t bitLength(uint64_t x) {
    int32_t bits = 0;
    while (x != 0) {
        ++bits;
        x >>= 1;
    }
    return bits;
}

// A monotone map from values to count buckets: a larger value never goes to
// a smaller bucket, which is all that the order needs.
struct Buckets {
    bool linear;
    int32_t count;
    double lowest, scale;  // linear: (v - lowest) * scale, clamped
    uint64_t base;         // bits: (radixKey(v) - base) >> shift
    int32_t shift;
};

inline int32_t bucketOf(const Buckets &b, double v) {
    if (b.linear) {
        double t = (v - b.lowest) * b.scale;
        return !(t > 0) ? 0 : t >= b.count ? b.count - 1 : (int32_t)t;
    }
    return (int32_t)((radixKey(v) - b.base) >> b.shift);
}

struct Range {
    double low, high;              // over all values
    double finiteLow, finiteHigh;  // over the finite ones
};

inline void extend(Range *r, double v) {
    if (v < r->low) r->low = v;
    if (v > r->high) r->high = v;
    if (v - v == 0) {
        if (v < r->finiteLow) r->finiteLow = v;
        if (v > r->finiteHigh) r->finiteHigh = v;
    }
}

inline Range emptyRange() {
    const double huge = __builtin_huge_val();
    return Range{huge, -huge, huge, -huge};
}

// Both maps over a range; linear is false when the finite values leave no
// usable scale. All values equal make one bits bucket.
void bucketsFor(const Range &r, int32_t count, Buckets *linear, Buckets *bits) {
    const uint64_t spread = radixKey(r.high) - radixKey(r.low);
    int32_t shift = bitLength(spread) - bitLength((uint64_t)count - 1);
    *bits = Buckets{false, count, 0, 0, radixKey(r.low), shift > 0 ? shift : 0};
    double scale = r.finiteHigh > r.finiteLow ? count / (r.finiteHigh - r.finiteLow) : 0;
    *linear = Buckets{scale > 0 && scale - scale == 0, count, r.finiteLow, scale, 0, 0};
}

// Of two bucket counts (count + 1 entries each, counts from entry 1), the
// one whose largest bucket is smaller; turns its counts into starts.
uint32_t *evenerSplit(uint32_t *a, uint32_t *b, int32_t count, bool useA, uint32_t *largest) {
    uint32_t largestA = 0, largestB = 0;
    for (int32_t k = 1; k <= count; ++k) {
        if (a[k] > largestA) largestA = a[k];
        if (b[k] > largestB) largestB = b[k];
    }
    const bool pickA = useA && largestA <= largestB;
    uint32_t *chosen = pickA ? a : b;
    *largest = pickA ? largestA : largestB;
    for (int32_t k = 0; k < count; ++k) chosen[k + 1] += chosen[k];
    return chosen;
}

inline int32_t bucketCount(int32_t keys, int32_t perBucket) {
    int32_t count = 2;
    while (count < kMaxBuckets && count * perBucket < keys) count *= 2;
    return count;
}

void sortBucket(SortKey *keys, SortKey *scratch, int32_t count, Field field, int32_t depth);

// A run of keys equal in the field: in order already with one objective; by
// the second objective, then by the rest, otherwise.
void sortRun(SortKey *keys, SortKey *scratch, int32_t count, Field field, int32_t depth) {
    if (M < 2 || count < 2) return;
    if (field == FIRST) {
        sortBucket(keys, scratch, count, SECOND, depth);
    } else if (M > 2) {
        mergeSortInPlace(keys, scratch, count);
    }
}

// Splits keys[0, count) into buckets in scratch, then finishes each.
void splitBucket(SortKey *keys, SortKey *scratch, int32_t count, Field field, int32_t depth, const Range &range) {
    Buckets linear, bits;
    const int32_t buckets = bucketCount(count, 2);
    bucketsFor(range, buckets, &linear, &bits);
    uint32_t linearStart[kMaxBuckets + 1] = {}, bitsStart[kMaxBuckets + 1] = {};
    for (int32_t i = 0; i < count; ++i) {
        double v = valueOf(keys[i], field);
        if (linear.linear) ++linearStart[bucketOf(linear, v) + 1];
        ++bitsStart[bucketOf(bits, v) + 1];
    }
    uint32_t largest;
    uint32_t *start = evenerSplit(linearStart, bitsStart, buckets, linear.linear, &largest);
    const Buckets &chosen = start == linearStart ? linear : bits;
    for (int32_t i = 0; i < count; ++i) scratch[start[bucketOf(chosen, valueOf(keys[i], field))]++] = keys[i];
    // start[k] is now where bucket k ends.
    if (largest <= (uint32_t)kNearly) {
        insertionSort(scratch, 0, count);
    } else {
        for (int32_t k = 0, from = 0; k < buckets; from = (int32_t)start[k++])
            sortBucket(scratch + from, keys + from, (int32_t)start[k] - from, field, depth + 1);
    }
    memcpy(keys, scratch, (size_t)count * sizeof(SortKey));
}

// Sorts keys[0, count), all of one bucket of the field's buckets above, in
// place; scratch holds as many keys.
void sortBucket(SortKey *keys, SortKey *scratch, int32_t count, Field field, int32_t depth) {
    if (count <= kSmall) {
        insertionSort(keys, 0, count);
        return;
    }
    if (depth >= kMaxDepth) {
        mergeSortInPlace(keys, scratch, count);
        return;
    }
    Range range = emptyRange();
    for (int32_t i = 0; i < count; ++i) extend(&range, valueOf(keys[i], field));
    if (range.low == range.high) {
        sortRun(keys, scratch, count, field, depth);
        return;
    }
    splitBucket(keys, scratch, count, field, depth, range);
}

// The first split reads the matrix itself: every row goes straight into its
// bucket of the first objective. Returns the keys, in order, or null when
// memory runs out.
SortKey *sortConsistent() {
    const double *first = f;
    const double *second = M > 1 ? f + N : nullptr;
    Range range = emptyRange();
    for (int32_t i = 0; i < N; ++i) extend(&range, first[i]);
    // One bucket when every first objective is the same.
    const int32_t buckets = range.low == range.high ? 1 : bucketCount(N, kTopKeys);
    Buckets linear, bits;
    bucketsFor(range, buckets, &linear, &bits);
    uint32_t linearStart[kMaxBuckets + 1] = {}, bitsStart[kMaxBuckets + 1] = {};
    for (int32_t i = 0; i < N; ++i) {
        if (linear.linear) ++linearStart[bucketOf(linear, first[i]) + 1];
        ++bitsStart[bucketOf(bits, first[i]) + 1];
    }
    uint32_t largest;
    uint32_t *start = evenerSplit(linearStart, bitsStart, buckets, linear.linear, &largest);
    const Buckets &chosen = start == linearStart ? linear : bits;
    SortKey *keys = static_cast<SortKey *>(calvorinAllocateMemory((size_t)N * sizeof(SortKey)));
    SortKey *scratch = static_cast<SortKey *>(calvorinAllocateMemory((size_t)largest * sizeof(SortKey)));
    if (keys == nullptr || scratch == nullptr) {
        calvorinReleaseMemory(keys);
        calvorinReleaseMemory(scratch);
        return nullptr;
    }
    for (int32_t i = 0; i < N; ++i)
        keys[start[bucketOf(chosen, first[i])]++] = SortKey{first[i], second != nullptr ? second[i] : 0.0, i + 1};
    for (int32_t k = 0, from = 0; k < buckets; from = (int32_t)start[k++]) {
        const int32_t size = (int32_t)start[k] - from;
        if (buckets == 1) {
            sortRun(keys, scratch, size, FIRST, 1);
        } else {
            sortBucket(keys + from, scratch, size, FIRST, 1);
        }
    }
    calvorinReleaseMemory(scratch);
    return keys;
}

// With NaN: the merge sort over the rows in row order. Returns the block of
// 2N keys and sets *sorted to the half holding the order, or null when memory
// runs out.
SortKey *sortInconsistent(SortKey **sorted) {
    SortKey *keys = static_cast<SortKey *>(calvorinAllocateMemory(2 * (size_t)N * sizeof(SortKey)));
    if (keys == nullptr) return nullptr;
    for (int32_t i = 0; i < N; ++i) keys[i] = SortKey{objective(i + 1, 0), M > 1 ? objective(i + 1, 1) : 0.0, i + 1};
    *sorted = mergeSort(keys, keys + N, N);
    return keys;
}

}  // namespace

extern "C" bool calvorinHoldsNaN(void) {
    const size_t count = (size_t)N * (size_t)M;
    for (size_t i = 0; i < count; ++i)
        if (f[i] != f[i]) return true;
    return false;
}

// Row numbers 1 ... N in ascending lexicographic order; rows that compare
// equal keep ascending row-number order. When leading is not null, *leading
// receives a block holding the first min(M, 2) objectives of each row in that
// order, which the caller releases: the keys' own block, overwritten front to
// back (each row's values land at or before its key, once it is read).
// consistent: the population holds no NaN. Null when memory runs out.
extern "C" int32_t *calvorinPresortKeeping(double **leading, bool consistent) {
    int32_t *order = static_cast<int32_t *>(calvorinAllocateMemory((size_t)N * sizeof(int32_t)));
    if (order == nullptr) return nullptr;
    SortKey *sorted = nullptr;
    SortKey *block = consistent ? sortConsistent() : sortInconsistent(&sorted);
    if (block == nullptr) {
        calvorinReleaseMemory(order);
        return nullptr;
    }
    if (consistent) sorted = block;
    const int32_t width = M < 2 ? M : 2;
    double *values = leading != nullptr ? reinterpret_cast<double *>(block) : nullptr;
    for (int32_t i = 0; i < N; ++i) {
        const SortKey key = sorted[i];
        order[i] = key.row;
        if (values == nullptr) continue;
        values[(size_t)i * width] = key.first;
        if (width == 2) values[(size_t)i * 2 + 1] = key.second;
    }
    if (leading != nullptr) {
        *leading = values;
    } else {
        calvorinReleaseMemory(block);
    }
    return order;
}

extern "C" int32_t *presort(void) { return calvorinPresortKeeping(nullptr, !calvorinHoldsNaN()); }
