// The public header is the library's contract alone: a caller may name its
// own N, M and f (this file is compiled with -Wshadow as an error).
#include <gtest/gtest.h>

#include "calvorin.h"

namespace {

TEST(PublicHeader, LeavesTheCoresShortNamesToTheCaller) {
    const int32_t N = 3;
    const int32_t M = 2;
    const double f[] = {1, 2, 3, 2, 1, 3};  // rows (1, 2), (2, 1), (3, 3)
    FrontTable table{};
    int32_t *order = nullptr;
    ASSERT_EQ(sortFronts(f, N, M, &table, &order), SORT_DONE);
    EXPECT_EQ(table.frontCount, 2);
    EXPECT_EQ(table.comparisonCount, 2u);
    releaseSortResult(&table, order);
}

}  // namespace
