// The reader on its own: the column-major layout it hands to the sort, lines
// split across read chunks, and the row and column limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "reader.h"

namespace {

Matrix readText(std::string text, const ReadLimits &limits = ReadLimits()) {
    std::FILE *in = fmemopen(text.data(), text.size(), "r");
    if (!in) throw std::runtime_error("fmemopen failed");
    try {
        Matrix matrix = readPopulation(in, "the text", limits);
        std::fclose(in);
        return matrix;
    } catch (...) {
        std::fclose(in);
        throw;
    }
}

std::string failureOf(const std::string &text, const ReadLimits &limits = ReadLimits()) {
    try {
        readText(text, limits);
    } catch (const Failure &failure) {
        return failure.what();
    }
    return "no failure";
}

TEST(Reader, HandsTheSortColumnMajorValues) {
    Matrix matrix = readText("1 2 3\n4 5 6\n");
    EXPECT_EQ(matrix.rows, 2);
    EXPECT_EQ(matrix.columns, 3);
    EXPECT_EQ(matrix.values, (std::vector<double>{1, 4, 2, 5, 3, 6}));

    // Larger than one transpose tile in both directions.
    std::string text;
    for (int r = 0; r < 70; ++r) {
        for (int m = 0; m < 40; ++m) text += std::to_string(r * 100 + m) + (m < 39 ? " " : "\n");
    }
    matrix = readText(text);
    ASSERT_EQ(matrix.values.size(), 70u * 40u);
    for (int r = 0; r < 70; ++r)
        for (int m = 0; m < 40; ++m) ASSERT_EQ(matrix.values[m * 70 + r], r * 100 + m) << r << ", " << m;
}

// Every chunk size from one byte up splits tokens, CRLF pairs and comments at
// every position; the result must not depend on where the splits fall. Both
// texts hold the same six lines, the second with lone CRs, semicolons and
// separators after the last value.
TEST(Reader, GivesTheSameResultWhereverChunksEnd) {
    const std::string last = std::string(100, ' ') + "7 NaN 1e-3";
    const std::vector<std::string> texts = {
        "# objectives\r\n1.25,\t-3e2 ,0x10\r\n\r\n   \n+4 , inf, -0\n" + last,
        "# objectives\r1.25;\t-3e2 0x10;\r\n\r   \r\n+4 , inf ,-0,\r" + last,
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> expected = {1.25, 4, 7, -300, inf, nan, 16, -0.0, 1e-3};
    for (size_t t = 0; t < texts.size(); ++t) {
        const std::string &text = texts[t];
        for (size_t chunk = 1; chunk <= text.size() + 1; ++chunk) {
            SCOPED_TRACE("text " + std::to_string(t) + ", chunk " + std::to_string(chunk));
            ReadLimits limits;
            limits.chunkBytes = chunk;
            Matrix matrix = readText(text, limits);
            ASSERT_EQ(matrix.rows, 3);
            ASSERT_EQ(matrix.columns, 3);
            for (size_t i = 0; i < expected.size(); ++i) {
                if (std::isnan(expected[i])) {
                    EXPECT_TRUE(std::isnan(matrix.values[i])) << i;
                } else {
                    EXPECT_EQ(matrix.values[i], expected[i]) << i;
                    EXPECT_EQ(std::signbit(matrix.values[i]), std::signbit(expected[i])) << i;
                }
            }
            EXPECT_EQ(failureOf(text + "\n\n1 2\n", limits), "line 8: expected 3 values, found 2");
        }
    }
}

TEST(Reader, RefusesMoreRowsOrColumnsThanTheLimits) {
    ReadLimits limits;
    limits.maxRows = 2;
    limits.maxColumns = 3;
    EXPECT_EQ(readText("1 2 3\n\n4 5 6\n\n", limits).rows, 2);
    EXPECT_EQ(failureOf("1 2 3\n4 5 6\n7 8 9\n", limits), "line 3: more than 2 rows");
    EXPECT_EQ(failureOf("1 2 3 4\n", limits), "line 1: more than 3 values in a row");
    EXPECT_EQ(failureOf("1 2\n3 4 5 6\n", limits), "line 2: more than 3 values in a row");
    EXPECT_EQ(failureOf("", ReadLimits()), "no rows in the text");
}

}  // namespace
