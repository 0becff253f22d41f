// What the benchmark reads from its peers and its memory probe: key=value
// lines and the numbers in them, refused rather than half-read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyvalue.h"
#include "peers.h"

namespace {

TEST(KeyValues, ReadsLinesInOrder) {
    KeyValues lines;
    ASSERT_TRUE(readKeyValues("seconds=0.5 0.25\n\nfront=1 3\nfront=2\nerror=a=b\n", &lines));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"front", "1 3"}));
    EXPECT_EQ(*valueOf(lines, "error"), "a=b");
    EXPECT_EQ(*valueOf(lines, "front"), "1 3");
    EXPECT_EQ(valueOf(lines, "bytes"), nullptr);
    for (const char *bad : {"seconds\n", "=3\n", "seconds=1\nTraceback (most recent call last):\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(readKeyValues(bad, &lines));
    }
}

TEST(KeyValues, Numbers) {
    struct Case {
        const char *text;
        bool ok;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"", true, {}},
        {"1", true, {1}},
        {"0.5 2e-3 -4", true, {0.5, 0.002, -4}},
        {"1  2", false, {}},
        {" 1", false, {}},
        {"1 ", false, {}},
        {"nan", false, {}},
        {"inf", false, {}},
        {"1e999", false, {}},
        {"0x10", false, {}},
        {"1.5.2", false, {}},
        {"3s", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> values;
        EXPECT_EQ(readNumbers(c.text, &values), c.ok);
        if (c.ok) {
            EXPECT_EQ(values, c.values);
        }
    }
}

TEST(KeyValues, RowNumbersWithinThePopulation) {
    std::vector<int32_t> rows;
    EXPECT_TRUE(readRowNumbers("3 1 2", 3, &rows));
    EXPECT_EQ(rows, (std::vector<int32_t>{3, 1, 2}));
    for (const char *bad : {"0", "4", "1.5", "-1", "1,2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(readRowNumbers(bad, 3, &rows));
    }
}

// A peer's fronts come in any order within a front; ours are held sorted.
TEST(FrontSets, ComparedAsSetsFrontByFront) {
    const FrontSets ours = {{1, 3}, {2}};
    EXPECT_EQ(compareFrontSets(ours, {{3, 1}, {2}}), "");
    EXPECT_EQ(compareFrontSets(ours, {{1, 3, 2}}), "1 fronts, ours 2");
    EXPECT_EQ(compareFrontSets(ours, {{1}, {2, 3}}), "front 0 differs (1 rows, ours 2)");
}

}  // namespace
