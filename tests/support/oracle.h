// The sort's result by its probing rules alone, sharing no code with the core:
// an oracle for the fronts, each front's member order and the comparison
// count, whichever probe, index or front search the core uses.
//
// The rules, as the core promises them:
//   presort    rows in ascending lexicographic order of their objectives,
//              equal rows by row number; each row in turn is placed, so a
//              front's members stand in that order.
//   probe      front k's members, newest first: a member identical to the
//              candidate (every objective ==, so NaN is never identical and
//              -0 is +0) ends the probe, not dominated and uncounted; every
//              other member examined counts one comparison, and one worse in
//              no objective (>, so NaN never decides) ends it, dominated.
//              With two objectives only the newest member is examined.
//   sequential (more than three objectives) fronts tried in order; the first
//              not dominating takes the row, or it opens a new front.
//   binary     (three or fewer) lo = -1, hi = the last front; probe
//              mid = ceil((lo + hi) / 2). Not dominated: the row joins mid
//              when mid = lo + 1, else hi = mid. Dominated: the row joins hi
//              when mid + 1 = hi and hi is below the last front, opens a new
//              front when mid is the last, else lo = mid.
// With NaN the presort's order is whatever the core makes of comparisons that
// never decide, so the caller hands that order in; every other rule holds.
#ifndef CALVORIN_TESTS_ORACLE_H
#define CALVORIN_TESTS_ORACLE_H

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "population.h"

enum OracleSearch { ORACLE_BY_OBJECTIVES, ORACLE_SEQUENTIAL, ORACLE_BINARY };

class Oracle {
  public:
    explicit Oracle(const Population &p) : n_(p.rows), d_(p.columns), rows_(static_cast<size_t>(p.rows) * p.columns) {
        // Row-major, so that a probe reads each member's objectives together.
        for (int32_t r = 0; r < n_; ++r)
            for (int32_t m = 0; m < d_; ++m) rows_[static_cast<size_t>(r) * d_ + m] = p.at(r, m);
    }

    // The stable lexicographic order, 1-based; without NaN only, where
    // lexicographic "<" is a strict weak order.
    std::vector<int32_t> presortOrder() const {
        std::vector<int32_t> order(n_);
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
            const double *x = row(a), *y = row(b);
            return std::lexicographical_compare(x, x + d_, y, y + d_);
        });
        return order;
    }

    // Places the rows in the given order (the presort's when empty).
    Sorted sort(OracleSearch search = ORACLE_BY_OBJECTIVES, std::vector<int32_t> order = {}) const {
        if (order.empty()) order = presortOrder();
        if (search == ORACLE_BY_OBJECTIVES) search = d_ > 3 ? ORACLE_SEQUENTIAL : ORACLE_BINARY;
        Sorted out;
        out.order = order;
        for (int32_t c : order) {
            if (out.fronts.empty()) {
                out.fronts.push_back({c});
                continue;
            }
            const int32_t k = search == ORACLE_SEQUENTIAL ? sequential(out, c) : binary(out, c);
            if (k == static_cast<int32_t>(out.fronts.size())) out.fronts.emplace_back();
            out.fronts[k].push_back(c);
        }
        out.frontCount = static_cast<int32_t>(out.fronts.size());
        return out;
    }

  private:
    const double *row(int32_t r) const { return rows_.data() + static_cast<size_t>(r - 1) * d_; }

    bool dominatedBy(Sorted &out, int32_t k, int32_t c) const {
        const std::vector<int32_t> &members = out.fronts[k];
        const double *v = row(c);
        for (size_t j = members.size(); j-- > 0;) {
            const double *a = row(members[j]);
            bool identical = true, worse = false;
            for (int32_t m = 0; m < d_; ++m) {
                identical = identical && a[m] == v[m];
                worse = worse || a[m] > v[m];
            }
            if (identical) return false;
            ++out.comparisons;
            if (!worse) return true;
            if (d_ == 2) return false;
        }
        return false;
    }

    // The front that takes c; the front count when c opens a new one.
    int32_t sequential(Sorted &out, int32_t c) const {
        const int32_t fronts = static_cast<int32_t>(out.fronts.size());
        for (int32_t k = 0; k < fronts; ++k)
            if (!dominatedBy(out, k, c)) return k;
        return fronts;
    }

    int32_t binary(Sorted &out, int32_t c) const {
        const int32_t last = static_cast<int32_t>(out.fronts.size()) - 1;
        int32_t lo = -1, hi = last;
        for (;;) {
            const int32_t sum = lo + hi;  // at least -1
            const int32_t mid = sum < 0 ? 0 : (sum + 1) / 2;
            if (!dominatedBy(out, mid, c)) {
                if (mid == lo + 1) return mid;
                hi = mid;
            } else {
                if (mid + 1 == hi && hi < last) return hi;
                if (mid == last) return last + 1;
                lo = mid;
            }
        }
    }

    int32_t n_, d_;
    std::vector<double> rows_;
};

// The oracle's result for p under the given search. With NaN it places the
// rows in coreOrder, the order the core's presort gave.
inline Sorted oracleSort(const Population &p, OracleSearch search = ORACLE_BY_OBJECTIVES,
                         const std::vector<int32_t> &coreOrder = {}) {
    return Oracle(p).sort(search, holdsNaN(p) ? coreOrder : std::vector<int32_t>());
}

#endif
