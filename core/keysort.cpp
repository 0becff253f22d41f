// The sort under crowding distance, the cut and the violation levels: keys
// by ascending value, equal values by ascending row, which is a total order
// once NaN is left out. Keys go into buckets by a linear map of their value
// (finite range over the bucket count; infinite values clamp to the end
// buckets), then each bucket is sorted likewise or, when small, by insertion.
// Where the map cannot split (all values equal, a range beyond the largest
// double, or a lopsided spread past a few levels) a merge sort takes over,
// so that no input is worse than n log n.
#include "selectionparts.h"

namespace {

const int32_t kSmall = 24;         // keys that insertion sort takes at once
const int32_t kMaxBuckets = 2048;  // per split: the counts stay in the cache
const int32_t kMaxDepth = 4;       // splits before the merge sort takes over

inline bool keyBefore(const ValueKey &a, const ValueKey &b) {
    return a.value < b.value || (a.value == b.value && a.row < b.row);
}

void insertionSortKeys(ValueKey *keys, int32_t lo, int32_t hi) {
    for (int32_t i = lo + 1; i < hi; ++i) {
        ValueKey moving = keys[i];
        int32_t j = i;
        while (j > lo && keyBefore(moving, keys[j - 1])) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = moving;
    }
}

// from[lo, mid) and from[mid, hi) into to[lo, hi); halves already in order
// are copied at once.
void mergeKeys(const ValueKey *from, ValueKey *to, int32_t lo, int32_t mid, int32_t hi) {
    if (mid == hi || !keyBefore(from[mid], from[mid - 1])) {
        memcpy(to + lo, from + lo, (size_t)(hi - lo) * sizeof(ValueKey));
        return;
    }
    int32_t i = lo, j = mid, out = lo;
    while (i < mid && j < hi) {
        const bool right = keyBefore(from[j], from[i]);
        to[out++] = from[right ? j : i];
        j += right;
        i += !right;
    }
    while (i < mid) to[out++] = from[i++];
    while (j < hi) to[out++] = from[j++];
}

// Bottom-up merge sort of keys[0, count), in place.
void mergeSortKeys(ValueKey *keys, ValueKey *scratch, int32_t count) {
    for (int64_t lo = 0; lo < count; lo += kSmall)
        insertionSortKeys(keys, (int32_t)lo, (int32_t)(count - lo < kSmall ? count : lo + kSmall));
    ValueKey *from = keys, *to = scratch;
    for (int64_t width = kSmall; width < count; width *= 2) {
        for (int64_t lo = 0; lo < count; lo += 2 * width) {
            const int64_t mid = lo + width < count ? lo + width : count;
            const int64_t hi = lo + 2 * width < count ? lo + 2 * width : count;
            mergeKeys(from, to, (int32_t)lo, (int32_t)mid, (int32_t)hi);
        }
        ValueKey *swap = from;
        from = to;
        to = swap;
    }
    if (from != keys) memcpy(keys, from, (size_t)count * sizeof(ValueKey));
}

// A larger value never maps to a smaller bucket: (v - low) * scale is
// monotone in v, and -0 and +0 map alike.
inline int32_t bucketOf(double v, double low, double scale, int32_t buckets) {
    const double t = (v - low) * scale;
    return !(t > 0) ? 0 : t >= buckets ? buckets - 1 : (int32_t)t;
}

void sortKeys(ValueKey *keys, ValueKey *scratch, int32_t count, int32_t depth) {
    if (count <= kSmall) {
        insertionSortKeys(keys, 0, count);
        return;
    }
    // Keys in order already, or in reverse order of strictly falling values
    // (with two objectives, a front's second objective falls as its first
    // rises), take one pass.
    double low = __builtin_huge_val(), high = -low;
    bool ordered = true, reversed = true;
    for (int32_t i = 0; i < count; ++i) {
        const double v = keys[i].value;
        if (v - v == 0) {
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
        if (i > 0) {
            ordered = ordered && !keyBefore(keys[i], keys[i - 1]);
            reversed = reversed && v < keys[i - 1].value;
        }
    }
    if (ordered) return;
    if (reversed) {
        for (int32_t i = 0, j = count - 1; i < j; ++i, --j) {
            const ValueKey swap = keys[i];
            keys[i] = keys[j];
            keys[j] = swap;
        }
        return;
    }
    int32_t buckets = 2;
    while (buckets < kMaxBuckets && 2 * buckets < count) buckets *= 2;
    const double scale = buckets / (high - low);
    if (depth >= kMaxDepth || !(scale > 0) || scale - scale != 0) {
        mergeSortKeys(keys, scratch, count);
        return;
    }
    uint32_t start[kMaxBuckets + 1];
    for (int32_t k = 0; k <= buckets; ++k) start[k] = 0;
    for (int32_t i = 0; i < count; ++i) ++start[bucketOf(keys[i].value, low, scale, buckets) + 1];
    uint32_t largest = 0;
    for (int32_t k = 0; k < buckets; ++k) {
        largest = start[k + 1] > largest ? start[k + 1] : largest;
        start[k + 1] += start[k];
    }
    if (largest == (uint32_t)count) {
        // Everything in one bucket: the map does not split these keys.
        mergeSortKeys(keys, scratch, count);
        return;
    }
    // Stable, so that keys in order already stay so within a bucket.
    for (int32_t i = 0; i < count; ++i) scratch[start[bucketOf(keys[i].value, low, scale, buckets)]++] = keys[i];
    // start[k] is now where bucket k ends. Small buckets leave the keys
    // nearly in order, for one insertion sort over them all.
    if (largest <= (uint32_t)kSmall) {
        insertionSortKeys(scratch, 0, count);
    } else {
        for (int32_t k = 0, from = 0; k < buckets; from = (int32_t)start[k++])
            sortKeys(scratch + from, keys + from, (int32_t)start[k] - from, depth + 1);
    }
    memcpy(keys, scratch, (size_t)count * sizeof(ValueKey));
}

}  // namespace

extern "C" void calvorinSortKeys(ValueKey *keys, ValueKey *scratch, int32_t count) {
    sortKeys(keys, scratch, count, 0);
}
