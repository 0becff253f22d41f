// Cells of the table.
#include <gtest/gtest.h>

#include "report.h"

namespace {

// A presort that could not allocate is reported as such, not as a time.
TEST(Table, PresortCell) {
    EXPECT_EQ(presortText(std::nullopt), "failed");
    EXPECT_EQ(presortText(0.0012), "1.200");
}

}  // namespace
