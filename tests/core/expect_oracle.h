// The core's result held against the oracle (oracle.h): fronts, each front's
// member order, the presort order and the comparison count.
#ifndef CALVORIN_TESTS_EXPECT_ORACLE_H
#define CALVORIN_TESTS_EXPECT_ORACLE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "oracle.h"

// With NaN the oracle takes the core's order, which must then at least be a
// permutation of the rows.
inline void expectMatchesOracle(const Population &p, const Sorted &sorted, OracleSearch search = ORACLE_BY_OBJECTIVES) {
    if (holdsNaN(p)) {
        std::vector<int32_t> rows(sorted.order);
        std::sort(rows.begin(), rows.end());
        std::vector<int32_t> all(p.rows);
        std::iota(all.begin(), all.end(), 1);
        ASSERT_EQ(rows, all) << "the order is not a permutation of the rows";
    }
    const Sorted expected = oracleSort(p, search, sorted.order);
    EXPECT_EQ(sorted.order, expected.order);
    EXPECT_EQ(sorted.frontCount, expected.frontCount);
    // Front by front, so that a failure names the first front that differs.
    const size_t fronts = std::min(sorted.fronts.size(), expected.fronts.size());
    for (size_t k = 0; k < fronts; ++k) {
        if (sorted.fronts[k] == expected.fronts[k]) continue;
        ADD_FAILURE() << "front " << k << " differs from the oracle's (" << sorted.fronts[k].size() << " members, "
                      << expected.fronts[k].size() << " expected)";
        break;
    }
    EXPECT_EQ(sorted.comparisons, expected.comparisons);
}

#endif
