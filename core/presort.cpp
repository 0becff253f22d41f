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

// The first objective rides along with the row number, so most comparisons
// never touch the matrix.
struct SortKey {
    double first;
    int32_t row;
};

// Same answer as compare() on the two rows.
inline bool before(const SortKey &a, const SortKey &b) {
    if (a.first < b.first) return true;
    if (a.first > b.first) return false;
    return compareFrom(a.row, b.row, 1) < 0;
}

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
    while (i < mid && j < hi) to[out++] = before(from[j], from[i]) ? from[j++] : from[i++];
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

}  // namespace

// Row numbers 1 ... N in ascending lexicographic order; rows that compare
// equal keep ascending row-number order. Null when memory runs out.
extern "C" int32_t *presort(void) {
    int32_t *order = static_cast<int32_t *>(allocateMemory((size_t)N * sizeof(int32_t)));
    SortKey *keys = static_cast<SortKey *>(allocateMemory(2 * (size_t)N * sizeof(SortKey)));
    if (order == nullptr || keys == nullptr) {
        releaseMemory(order);
        releaseMemory(keys);
        return nullptr;
    }
    for (int32_t i = 0; i < N; ++i) keys[i] = SortKey{objective(i + 1, 0), i + 1};
    const SortKey *sorted = mergeSort(keys, keys + N, N);
    for (int32_t i = 0; i < N; ++i) order[i] = sorted[i].row;
    releaseMemory(keys);
    return order;
}
