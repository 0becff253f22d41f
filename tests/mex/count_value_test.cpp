// The comparison count reaches MATLAB as a double: beyond 2^53 it must be
// the nearest double, ties to even, not a truncation.
#include <gtest/gtest.h>

#include "countvalue.h"

namespace {

TEST(CountValue, IsTheNearestDouble) {
    if (sizeof(ComparisonCount) < 8) {
        EXPECT_EQ(countValue(4294967295u), 4294967295.0);
        return;
    }
    const double two53 = 9007199254740992.0;
    const double two63 = 9223372036854775808.0;
    const struct {
        uint64_t count;
        double value;
    } cases[] = {
        {0, 0.0},
        {4999950000ull, 4999950000.0},
        {(1ull << 53) - 1, two53 - 1},
        {(1ull << 53) + 1, two53},          // tie, to even
        {(1ull << 53) + 3, two53 + 4},      // tie, to even
        {(1ull << 54) + 3, two53 * 2 + 4},  // nearer above
        {(1ull << 63) + 1024, two63},       // tie, to even
        {(1ull << 63) + 1025, two63 + 2048},
        {~0ull, two63 * 2},
    };
    for (const auto &c : cases) EXPECT_EQ(countValue(c.count), c.value) << c.count;
}

}  // namespace
