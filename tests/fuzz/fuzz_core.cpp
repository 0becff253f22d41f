// The core, fuzzed against the oracle and the definition. The bytes choose a
// population; under each front search both the fast and the reference probe
// must give the oracle's result (tests/support/oracle.h: fronts, member
// order, count, written from the probing rules alone; with NaN on the core's
// presort order), every row placed once within N(N - 1)/2 comparisons,
// sortFronts the result of the search its objectives choose, and without NaN
// the fronts of the definition, found by the test toolkit's plain quadratic
// sort. Neither shares code with the core.
//
// Input: byte 0 picks M (1 ... 12), byte 1 the shape, bytes 2-4 N, byte 5 how
// many edge values (and whether NaN) are dropped in, byte 6 how many values
// are nudged; the shape's own parameters and values follow. Past the end of
// the input the bytes come from a generator seeded by the input.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "oracle.h"
#include "population.h"

namespace {

// One input's five sorts and two oracle runs must stay at a few milliseconds,
// so that the fuzzer explores rather than waits. The member-by-member probe of
// one large front costs about N^2 M / 2, and a chain's sequential search
// N^2 / 2 probes. Larger populations are the core tests' (sizes_test.cpp).
const int64_t kMaxRowsSquaredTimesColumns = 2400000;
const int32_t kMaxRows = 1200;
// Populations up to this size are also sorted by the definition.
const int32_t kDefinitionRows = 200;

class Bytes {
  public:
    Bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {
        uint64_t hash = 14695981039346656037u;
        for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211u;
        state_ = hash | 1;
    }
    uint8_t byte() {
        if (at_ < size_) return data_[at_++];
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint8_t>(state_ >> 32);
    }
    // n up to 65536.
    int32_t below(int32_t n) {
        uint32_t v = static_cast<uint32_t>(byte()) << 8 | byte();
        return static_cast<int32_t>(v % static_cast<uint32_t>(n));
    }

  private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
    uint64_t state_;
};

const double kDenormMin = std::numeric_limits<double>::denorm_min();
// The NaNs last, so that leaving them out is a shorter palette.
// clang-format off
const double kEdgeValues[] = {
    0.0, -0.0, 1.0, -1.0, 2.0, 0.5,                                                               // ties, signed zeros
    HUGE_VAL, -HUGE_VAL, DBL_MAX, -DBL_MAX, 1e308, -1e308,                                        // extremes
    kDenormMin, -kDenormMin, 3 * kDenormMin, DBL_MIN, -DBL_MIN, std::nextafter(DBL_MIN, 0.0),     // subnormals
    std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0),                                           // a step from 1
    NAN, -NAN};
// clang-format on
const int32_t kEdgeValueCount = sizeof kEdgeValues / sizeof kEdgeValues[0];
const int32_t kNaNCount = 2;

// Shapes are laid out in small integers; each column then maps them to
// doubles by a monotone (or reversed) map, some to subnormals or past DBL_MAX.
double toDouble(int64_t k, int scale) {
    switch (scale) {
        case 0: return static_cast<double>(k) * kDenormMin;
        case 1: return std::ldexp(static_cast<double>(k), 1010);  // infinite from 2^14
        case 2: return std::ldexp(static_cast<double>(k), -1060);
        case 3: return static_cast<double>(k) * 0.1;  // rounding may merge close values
        case 4: return -static_cast<double>(k);       // reversed; 0 becomes -0
        default: return static_cast<double>(k);
    }
}

enum Shape { FREE, PLANE, LAYERS, CHAINS, DUPLICATES, ANTIDIAGONAL, SHAPES };

void layOut(Population &p, std::vector<int64_t> &grid, Shape shape, Bytes &bytes) {
    const int32_t n = p.rows, d = p.columns;
    auto g = [&](int32_t r, int32_t m) -> int64_t & { return grid[static_cast<size_t>(r) * d + m]; };
    switch (shape) {
        case FREE: {
            const int32_t distinct = 2 + bytes.byte() % 15;
            for (int64_t &v : grid) v = bytes.byte() % distinct;
            break;
        }
        case PLANE:
        case LAYERS: {
            // Rows on one plane sum(x) = s are mutually non-dominated; layers
            // stack such planes.
            const int32_t range = 2 + bytes.byte() % 60;
            const int32_t layers = shape == PLANE ? 1 : 1 + bytes.byte() % 16;
            const int32_t gap = 1 + bytes.byte() % 8;
            for (int32_t r = 0; r < n; ++r) {
                int64_t sum = 0;
                for (int32_t m = 0; m + 1 < d; ++m) sum += g(r, m) = bytes.byte() % range;
                g(r, d - 1) = static_cast<int64_t>(bytes.byte() % layers) * gap - sum;
            }
            break;
        }
        case CHAINS: {
            // Each chain is totally ordered; chains are offset in one column.
            const int32_t chains = 1 + bytes.byte() % 8;
            const int mode = bytes.byte() % 3;
            const int32_t shift = bytes.byte() % 9 - 4;
            for (int32_t r = 0; r < n; ++r) {
                const int32_t c = bytes.byte() % chains;
                const int64_t t = mode == 0 ? r : mode == 1 ? n - r : bytes.below(n);
                for (int32_t m = 0; m < d; ++m) g(r, m) = t + (m == c % d ? static_cast<int64_t>(shift) * c : 0);
            }
            break;
        }
        case DUPLICATES: {
            const int32_t distinct = 2 + bytes.byte() % 15;
            const int32_t originals = 1 + bytes.byte() % 16;
            for (int32_t r = 0; r < n; ++r) {
                if (r < originals) {
                    for (int32_t m = 0; m < d; ++m) g(r, m) = bytes.byte() % distinct;
                } else {
                    const int32_t from = bytes.below(r);
                    for (int32_t m = 0; m < d; ++m) g(r, m) = g(from, m);
                }
            }
            break;
        }
        case ANTIDIAGONAL:
        default: {
            // (t, -t, c, ...): one front of N rows costing N(N - 1)/2 probes.
            const int32_t rest = bytes.byte() % 3;
            for (int32_t r = 0; r < n; ++r) {
                const int64_t t = bytes.byte() % 2 ? r : bytes.below(n);
                for (int32_t m = 0; m < d; ++m) g(r, m) = m == 0 ? t : m == 1 ? -t : rest;
            }
            break;
        }
    }
}

Population generate(const uint8_t *data, size_t size) {
    Bytes bytes(data, size);
    Population p;
    p.columns = 1 + bytes.byte() % 12;
    const Shape shape = static_cast<Shape>(bytes.byte() % SHAPES);
    const int32_t largest = std::min(
        kMaxRows, static_cast<int32_t>(std::sqrt(static_cast<double>(kMaxRowsSquaredTimesColumns / p.columns))));
    const int32_t limits[] = {8, 64, kDefinitionRows, largest};
    const int32_t sizeClass = bytes.byte() % 4;
    p.rows = 1 + bytes.below(limits[sizeClass]);
    const uint8_t edgeValues = bytes.byte();
    const uint8_t nudges = bytes.byte();
    p.values.assign(static_cast<size_t>(p.rows) * p.columns, 0.0);

    std::vector<int64_t> grid(p.values.size());
    layOut(p, grid, shape, bytes);
    for (int32_t m = 0; m < p.columns; ++m) {
        const int scale = bytes.byte() % 10;
        for (int32_t r = 0; r < p.rows; ++r) p.at(r, m) = toDouble(grid[static_cast<size_t>(r) * p.columns + m], scale);
    }

    const int32_t palette = edgeValues & 1 ? kEdgeValueCount : kEdgeValueCount - kNaNCount;
    for (int32_t i = 0; i < (edgeValues >> 1) % 32; ++i) {
        const int32_t r = bytes.below(p.rows);
        const int32_t m = bytes.byte() % p.columns;
        p.at(r, m) = kEdgeValues[bytes.byte() % palette];
    }
    // Values a step apart, zeros of either sign and values copied between
    // rows: where ties and near-ties decide the fronts.
    const int32_t nudgeCount = nudges % 32 + (shape == DUPLICATES ? p.rows / 2 : 0);
    for (int32_t i = 0; i < nudgeCount; ++i) {
        const int32_t r = bytes.below(p.rows);
        const int32_t m = bytes.byte() % p.columns;
        double &v = p.at(r, m);
        switch (bytes.byte() % 4) {
            case 0: v = std::nextafter(v, HUGE_VAL); break;
            case 1: v = std::nextafter(v, -HUGE_VAL); break;
            case 2: v = -v; break;
            default: v = p.at(bytes.below(p.rows), m); break;
        }
    }
    return p;
}

[[noreturn]] void fail(const Population &p, const char *what) {
    std::fprintf(stderr, "fuzz_core: %s (N = %d, M = %d%s)\n", what, p.rows, p.columns,
                 holdsNaN(p) ? ", with NaN" : "");
    std::abort();
}

Sorted sortWith(const Population &p, ProbeMethod method, PlaceCandidate place) {
    Sorted sorted;
    if (!sortUsing(p, method, place, &sorted)) fail(p, "the sort did not finish");
    return sorted;
}

Sorted sortPublic(const Population &p) {
    FrontTable table{};
    int32_t *order = nullptr;
    if (sortFronts(p.values.data(), p.rows, p.columns, &table, &order) != SORT_DONE) fail(p, "the sort did not finish");
    return takeResult(table, order, p.rows);
}

// What holds with or without NaN: order is a permutation, every row stands in
// exactly one non-empty front, members in order's sequence, and the count is
// within one comparison per pair.
void checkShape(const Population &p, const Sorted &s) {
    const int32_t n = p.rows;
    std::vector<int32_t> rank(n + 1, -1);
    if (static_cast<int32_t>(s.order.size()) != n) fail(p, "order has the wrong length");
    for (int32_t i = 0; i < n; ++i) {
        int32_t r = s.order[i];
        if (r < 1 || r > n || rank[r] != -1) fail(p, "order is not a permutation of the rows");
        rank[r] = i;
    }
    if (s.frontCount < 1 || s.frontCount != static_cast<int32_t>(s.fronts.size())) fail(p, "wrong front count");
    std::vector<bool> placed(n + 1, false);
    for (const std::vector<int32_t> &front : s.fronts) {
        if (front.empty()) fail(p, "an empty front");
        for (size_t j = 0; j < front.size(); ++j) {
            int32_t r = front[j];
            if (r < 1 || r > n || placed[r]) fail(p, "a row placed twice or out of range");
            placed[r] = true;
            if (j > 0 && rank[front[j - 1]] > rank[r]) fail(p, "members out of placement order");
        }
    }
    for (int32_t r = 1; r <= n; ++r)
        if (!placed[r]) fail(p, "a row not placed");
    if (s.comparisons > static_cast<ComparisonCount>(n) * static_cast<ComparisonCount>(n - 1) / 2)
        fail(p, "more than N(N - 1)/2 comparisons");
}

// Lexicographic by ordered comparison; for populations without NaN only.
int lexicographic(const Population &p, int32_t a, int32_t b) {
    for (int32_t m = 0; m < p.columns; ++m) {
        if (p.at(a, m) < p.at(b, m)) return -1;
        if (p.at(a, m) > p.at(b, m)) return 1;
    }
    return 0;
}

// The presort is lexicographic and stable.
void checkOrder(const Population &p, const Sorted &s) {
    for (int32_t i = 1; i < p.rows; ++i) {
        int32_t a = s.order[i - 1], b = s.order[i];
        int c = lexicographic(p, a - 1, b - 1);
        if (c > 0 || (c == 0 && a > b)) fail(p, "order is not the stable lexicographic order");
    }
}

void checkDefinition(const Population &p, const Sorted &s) {
    std::vector<int32_t> expected = definitionFronts(p);
    for (int32_t k = 0; k < s.frontCount; ++k)
        for (int32_t r : s.fronts[k])
            if (expected[r - 1] != k) fail(p, "a front differs from the definition");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const Population p = generate(data, size);
    const Sorted sequential = sortWith(p, PROBE_REFERENCE, placeSequential);
    const Sorted binary = sortWith(p, PROBE_REFERENCE, placeBinary);
    checkShape(p, sequential);
    checkShape(p, binary);
    if (!(sequential == oracleSort(p, ORACLE_SEQUENTIAL, sequential.order)))
        fail(p, "the reference probe differs from the oracle under the sequential search");
    if (!(binary == oracleSort(p, ORACLE_BINARY, binary.order)))
        fail(p, "the reference probe differs from the oracle under the binary search");
    if (!(sortWith(p, PROBE_FAST, placeSequential) == sequential))
        fail(p, "fast and reference probe differ under the sequential search");
    if (!(sortWith(p, PROBE_FAST, placeBinary) == binary))
        fail(p, "fast and reference probe differ under the binary search");
    if (!(sortPublic(p) == (p.columns > 3 ? sequential : binary))) fail(p, "sortFronts differs from its front search");
    // The searches probe different fronts, so only their counts may differ;
    // with NaN each follows its own probing rules.
    if (sequential.order != binary.order) fail(p, "the searches presort differently");
    if (!holdsNaN(p)) {
        if (sequential.fronts != binary.fronts) fail(p, "the searches give different fronts");
        checkOrder(p, sequential);
        if (p.rows <= kDefinitionRows) checkDefinition(p, sequential);
    }
    return 0;
}
