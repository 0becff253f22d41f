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

// An unsigned key that orders doubles as < does, -0 and +0 alike; not for NaN.
inline uint64_t radixKey(double x) {
    if (x == 0) x = 0;
    uint64_t bits;
    memcpy(&bits, &x, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (uint64_t(1) << 63);
}

const int32_t kDigitBits = 11;
const int32_t kDigits = (64 + kDigitBits - 1) / kDigitBits;
const uint32_t kDigitValues = 1u << kDigitBits;

// Stable LSD radix sort by the first objective, digits whose value is the same
// in every key skipped; returns the buffer holding the result.
SortKey *radixSort(SortKey *keys, SortKey *scratch, int32_t count, uint32_t (*histogram)[kDigitValues]) {
    for (int32_t i = 0; i < count; ++i) {
        uint64_t key = radixKey(keys[i].first);
        for (int32_t b = 0; b < kDigits; ++b) ++histogram[b][(key >> (kDigitBits * b)) & (kDigitValues - 1)];
    }
    for (int32_t b = 0; b < kDigits; ++b) {
        uint32_t *bucket = histogram[b];
        uint32_t start = 0;
        bool decides = true;
        for (uint32_t v = 0; v < kDigitValues; ++v) {
            if (bucket[v] == (uint32_t)count) decides = false;
            uint32_t size = bucket[v];
            bucket[v] = start;
            start += size;
        }
        if (!decides) continue;
        const int32_t shift = kDigitBits * b;
        for (int32_t i = 0; i < count; ++i)
            scratch[bucket[(radixKey(keys[i].first) >> shift) & (kDigitValues - 1)]++] = keys[i];
        SortKey *swap = keys;
        keys = scratch;
        scratch = swap;
    }
    return keys;
}

// Without NaN: radix sort by the first objective, then each run of equal first
// objectives in full lexicographic order.
SortKey *sortConsistent(SortKey *keys, SortKey *scratch, int32_t count, uint32_t (*histogram)[kDigitValues]) {
    SortKey *sorted = radixSort(keys, scratch, count, histogram);
    SortKey *spare = sorted == keys ? scratch : keys;
    if (M < 2) return sorted;
    for (int32_t lo = 0, hi; lo < count; lo = hi) {
        for (hi = lo + 1; hi < count && sorted[hi].first == sorted[lo].first;) ++hi;
        if (hi - lo < 2) continue;
        const SortKey *run = mergeSort(sorted + lo, spare + lo, hi - lo);
        if (run != sorted + lo) memcpy(sorted + lo, run, (size_t)(hi - lo) * sizeof(SortKey));
    }
    return sorted;
}

}  // namespace

extern "C" bool holdsNaN(void) {
    const size_t count = (size_t)N * (size_t)M;
    for (size_t i = 0; i < count; ++i)
        if (f[i] != f[i]) return true;
    return false;
}

// Row numbers 1 ... N in ascending lexicographic order; rows that compare
// equal keep ascending row-number order. When leading is not null it receives
// the first min(M, 2) objectives of each row in that order. consistent: the
// population holds no NaN. Null when memory runs out.
extern "C" int32_t *presortKeeping(double *leading, bool consistent) {
    int32_t *order = static_cast<int32_t *>(allocateMemory((size_t)N * sizeof(int32_t)));
    SortKey *keys = static_cast<SortKey *>(allocateMemory(2 * (size_t)N * sizeof(SortKey)));
    if (order == nullptr || keys == nullptr) {
        releaseMemory(order);
        releaseMemory(keys);
        return nullptr;
    }
    for (int32_t i = 0; i < N; ++i) keys[i] = SortKey{objective(i + 1, 0), M > 1 ? objective(i + 1, 1) : 0.0, i + 1};
    // With NaN the order is not transitive and only the merge sort's
    // arrangement is defined; both give the same order otherwise.
    const SortKey *sorted;
    if (!consistent) {
        sorted = mergeSort(keys, keys + N, N);
    } else {
        auto *histogram =
            static_cast<uint32_t(*)[kDigitValues]>(allocateZeroed(kDigits, sizeof(uint32_t[kDigitValues])));
        if (histogram == nullptr) {
            releaseMemory(order);
            releaseMemory(keys);
            return nullptr;
        }
        sorted = sortConsistent(keys, keys + N, N, histogram);
        releaseMemory(histogram);
    }
    for (int32_t i = 0; i < N; ++i) order[i] = sorted[i].row;
    if (leading != nullptr) {
        const int32_t width = M < 2 ? M : 2;
        for (int32_t i = 0; i < N; ++i) {
            leading[(size_t)i * width] = sorted[i].first;
            if (width == 2) leading[(size_t)i * 2 + 1] = sorted[i].second;
        }
    }
    releaseMemory(keys);
    return order;
}

extern "C" int32_t *presort(void) { return presortKeeping(nullptr, !holdsNaN()); }
