// calvorin-sort run as a program: the hand-worked sorts, the text it accepts,
// the input it refuses, and how it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calvorin.h"
#include "worked_examples.h"
#include "run_cli.h"

namespace {

struct Case {
    const char *name;
    std::string input;
    std::string expected;
};

void expectJson(const Case &example) {
    SCOPED_TRACE(example.name);
    CliRun run = runCli({"--json"}, example.input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, example.expected);
    EXPECT_EQ(run.err, "");
}

const std::string binaryExample2 = "1 8\n2 10\n3 12\n4 9\n5 11\n6 13\n7 1\n";
const std::string binaryExample2Json = "{\"fronts\": [[1, 7], [2, 4], [3, 5], [6]], \"comparisons\": 11, \"frontCount\": 4}\n";

// The --json line the program must print for a hand-worked sort.
std::string expectedJson(const HandWorkedSort &example) {
    std::string fronts;
    for (const std::vector<int32_t> &front : example.fronts) {
        fronts += fronts.empty() ? "[" : ", [";
        for (size_t i = 0; i < front.size(); ++i) fronts += (i ? ", " : "") + std::to_string(front[i]);
        fronts += "]";
    }
    return "{\"fronts\": [" + fronts + "], \"comparisons\": " + std::to_string(example.comparisons) +
           ", \"frontCount\": " + std::to_string(example.frontCount) + "}\n";
}

// The shared table's rows go in as the table writes them.
TEST(WorkedExamples, GiveTheFrontsAndCountsWorkedByHand) {
    for (const HandWorkedSort &example : readHandWorkedSorts(CALVORIN_WORKED_EXAMPLES))
        expectJson({example.name.c_str(), example.text, expectedJson(example)});
}

// One front of 10^5 rows, none dominating another: N(N-1)/2 comparisons, more
// than 32 bits hold; a 32-bit build reports them modulo 2^32.
TEST(WorkedExamples, CountBeyondThirtyTwoBits) {
    const int rows = 100000;
    std::string input, members;
    for (int r = 1; r <= rows; ++r) {
        input += std::to_string(r) + " -" + std::to_string(r) + " 0 0\n";
        members += (r > 1 ? ", " : "") + std::to_string(r);
    }
    CliRun run = runCli({"--json"}, input);
    EXPECT_EQ(run.status, 0);
    // Too long to print whole on failure.
    const std::string count = std::to_string(static_cast<ComparisonCount>(4999950000u));
    EXPECT_TRUE(run.out == "{\"fronts\": [[" + members + "]], \"comparisons\": " + count + ", \"frontCount\": 1}\n")
        << "..." << run.out.substr(run.out.size() - std::min<size_t>(run.out.size(), 80));
    EXPECT_EQ(run.err, "");
}

TEST(PlainOutput, ListsFrontsThenLabelledCounts) {
    CliRun run = runCli({}, binaryExample2);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1 7\n2 4\n3 5\n6\ncomparisons: 11\nfronts: 4\n");
    EXPECT_EQ(run.err, "");

    run = runCli({}, "5 7 9\n");
    EXPECT_EQ(run.out, "1\ncomparisons: 0\nfronts: 1\n");
}

TEST(Help, ExplainsUsageAndSucceeds) {
    for (const char *option : {"--help", "-h"}) {
        CliRun run = runCli({"--json", option}, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("Usage: calvorin-sort [--json] [--header] [FILE]\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("comparisons: C"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

TEST(Version, IsTheProjectVersion) {
    CliRun run = runCli({"--version"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "calvorin-sort " CALVORIN_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// A CSV file's column names: the first line that is not blank or a comment
// goes, and row 1 is the line after it.
TEST(Header, SkipsTheFirstLineThatHoldsNoComment) {
    const std::vector<Case> cases = {
        {"a CSV header", "f1,f2\n1,8\n2,10\n3,12\n4,9\n5,11\n6,13\n7,1\n", binaryExample2Json},
        {"comments and blank lines before it", "# run 3\n\n f1 , f2\n" + binaryExample2, binaryExample2Json},
        {"a numeric header is skipped too", "0 0\n" + binaryExample2, binaryExample2Json},
    };
    for (const Case &example : cases) {
        SCOPED_TRACE(example.name);
        CliRun run = runCli({"--json", "--header"}, example.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, example.expected);
        EXPECT_EQ(run.err, "");
    }
    CliRun run = runCli({"--header"}, "x,y\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "calvorin-sort: no rows in standard input\n");
}

TEST(Parsing, AcceptsEverySpellingOfOnePopulation) {
    const std::vector<Case> cases = {
        {"commas", "1,8\n2,10\n3,12\n4,9\n5,11\n6,13\n7,1\n", binaryExample2Json},
        {"commas, tabs and spaces mixed", "1\t8\n2 , 10\n 3,\t12 \n4  \t 9\n\t5 ,11\n6, 13\n7\t,\t1\n",
         binaryExample2Json},
        {"CRLF line ends", "1 8\r\n2 10\r\n3 12\r\n4 9\r\n5 11\r\n6 13\r\n7 1\r\n", binaryExample2Json},
        {"CR line ends", "1 8\r2 10\r3 12\r4 9\r5 11\r6 13\r7 1\r", binaryExample2Json},
        {"the README's example with CR line ends", "1 8\r2 10\r3 12\r7 1\r",
         "{\"fronts\": [[1, 4], [2], [3]], \"comparisons\": 5, \"frontCount\": 3}\n"},
        {"CR, LF and CRLF mixed", "1 8\r2 10\n3 12\r\n4 9\r\r\n5 11\n\r6 13\r\n7 1", binaryExample2Json},
        {"a comma after every row", "1,8,\n2,10,\n3,12,\n4,9,\n5,11,\n6,13,\n7,1,\n", binaryExample2Json},
        {"a separator after the last value, blanks around it", "1 8 ,\n2 10,\t\n3,12 , \n4;9;\n5 11 ;\n6\t13,\n7 1\n",
         binaryExample2Json},
        {"semicolons", "1;8\n2; 10\n 3 ;12\n4\t;\t9\n5 ;11\n6;13\n7;1\n", binaryExample2Json},
        {"semicolons and CRLF, as spreadsheets write them", "1;8\r\n2;10\r\n3;12\r\n4;9\r\n5;11\r\n6;13\r\n7;1\r\n",
         binaryExample2Json},
        {"commas and semicolons on different lines", "1,8\n2;10\n3,12\n4;9\n5 11\n6;13\n7,1\n", binaryExample2Json},
        {"semicolons and blanks alone on one line: no comma to be a decimal one",
         "1;8 0\n2 10;0\n3;12;0\n4 9 0\n5;11 0;\n6 13;0\n7;1 0\n",
         "{\"fronts\": [[1, 7], [2, 4], [3, 5], [6]], \"comparisons\": 12, \"frontCount\": 4}\n"},
        {"UTF-8 byte order mark", "\xef\xbb\xbf" + binaryExample2, binaryExample2Json},
        {"no final newline", "1 8\n2 10\n3 12\n4 9\n5 11\n6 13\n7 1", binaryExample2Json},
        {"no final CRLF", "1 8\r\n2 10\r\n3 12\r\n4 9\r\n5 11\r\n6 13\r\n7 1\r", binaryExample2Json},
        {"blank, blank-only and comment lines", "\n# x y\n1 8\n\n2 10\n   \n3 12\n\t\r\n  # 4 4\n4 9\n5 11\n6 13\n7 1\n\n\n",
         binaryExample2Json},
        {"other number forms", "1.0 8e0\n+2 10.000\n3 1.2e1\n0x4 9\n5 +11\n6 1.3E+1\n7 0.1e1\n", binaryExample2Json},
    };
    for (const Case &example : cases) expectJson(example);
}

// Pairs that a wrong reading of a value would sort differently: identical
// rows share a front uncounted, distinct ones are compared once.
TEST(Parsing, ReadsSpecialAndExactValues) {
    const std::string identical = "{\"fronts\": [[1, 2]], \"comparisons\": 0, \"frontCount\": 1}\n";
    const std::string secondFirst = "{\"fronts\": [[2], [1]], \"comparisons\": 1, \"frontCount\": 2}\n";
    const std::string firstFirst = "{\"fronts\": [[1], [2]], \"comparisons\": 1, \"frontCount\": 2}\n";
    const std::vector<Case> cases = {
        {"inf is above the largest double", "inf 0\n1.7976931348623157e308 0\n", secondFirst},
        {"-inf is below the lowest double", "-1.7976931348623157e308 0\n-inf 0\n", secondFirst},
        {"infinity in any case", "INF 0\nInfinity 0\n", identical},
        {"overflow reads as inf", "inf 0\n1e400 0\n", identical},
        {"NaN in any case is never identical", "NaN 1\nnan 1\n", firstFirst},
        {"negative zero", "-0.0 1\n0 1\n", identical},
        {"decimal rounded to the nearest double", "0.1 1\n0.1000000000000000055511151231257827 1\n", identical},
        {"neighbouring doubles kept apart", "0.30000000000000004 0\n0.3 0\n", secondFirst},
        {"hexadecimal", "0x1p-1 0\n0.5 0\n", identical},
        {"subnormal", "4.9406564584124654e-324 0\n0 0\n", secondFirst},
    };
    for (const Case &example : cases) expectJson(example);
}

TEST(Parsing, ReadsAFileOrStandardInputAlike) {
    TempFile file(binaryExample2);
    for (const std::vector<std::string> &arguments : std::vector<std::vector<std::string>>{
             {"--json", file.path}, {file.path, "--json"}, {"--json", "--", file.path}, {"--json", "-"}, {"--json"}}) {
        CliRun run = runCli(arguments, arguments.back() == file.path ? "" : binaryExample2);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, binaryExample2Json) << arguments.back();
        EXPECT_EQ(run.err, "");
    }
}

// A population spanning several of the reader's chunks, with a bad line at
// the far end so the line count has to survive every chunk boundary.
TEST(Parsing, CountsLinesAcrossLargeInput) {
    std::string input;
    for (int r = 0; r < 300000; ++r) input += std::to_string(r % 97) + ",\t" + std::to_string(r % 89) + "\r\n";
    CliRun good = runCli({}, input);
    EXPECT_EQ(good.status, 0);
    EXPECT_NE(good.out.find("\nfronts: "), std::string::npos);

    CliRun bad = runCli({}, input + "1 2 3\r\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "calvorin-sort: line 300001: expected 2 values, found 3\n");
}

std::string decimalCommaRefusal(int line) {
    return "calvorin-sort: line " + std::to_string(line) +
           ": ',' and ';', or ',' and blank-separated values, on one line: decimal commas are not read (export with a "
           "decimal point)\n";
}

struct Refusal {
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string message;
};

TEST(BadInput, IsRefusedWithAMessageAndNoOutput) {
    TempFile fine("1 2\n");
    const std::vector<Refusal> cases = {
        {"empty input", {}, "", 1, "calvorin-sort: no rows in standard input\n"},
        {"only blank and comment lines", {}, "\n  \t\n# 1 2\n\r\n", 1, "calvorin-sort: no rows in standard input\n"},
        {"a longer row", {}, "1 2\n3 4\n5 6 7\n", 1, "calvorin-sort: line 3: expected 2 values, found 3\n"},
        {"a shorter row after a blank line", {"--json"}, "1 2\n\n3\n", 1,
         "calvorin-sort: line 3: expected 2 values, found 1\n"},
        {"a word", {}, "1 2\n3 x\n", 1, "calvorin-sort: line 2: not a number: 'x'\n"},
        {"a header line", {}, "# scores\nx,y\n1,2\n", 1,
         "calvorin-sort: line 2: not a number: 'x' (if this line is a header, --header skips it)\n"},
        {"a header line with a number", {}, "run 1,2\n", 1,
         "calvorin-sort: line 1: not a number: 'run' (if this line is a header, --header skips it)\n"},
        {"--header with a bad first row", {"--header"}, "x,y\nx,2\n", 1, "calvorin-sort: line 2: not a number: 'x'\n"},
        {"a number with a tail", {}, "1 2\n3 4abc\n", 1, "calvorin-sort: line 2: not a number: '4abc'\n"},
        {"an exponent without digits", {}, "1 1e\n", 1, "calvorin-sort: line 1: not a number: '1e'\n"},
        {"two signs", {}, "1 +-2\n", 1, "calvorin-sort: line 1: not a number: '+-2'\n"},
        {"a lone sign", {}, "1 -\n", 1, "calvorin-sort: line 1: not a number: '-'\n"},
        {"a byte order mark past the start", {}, "1 2\n\xef\xbb\xbf" "3 4\n", 1,
         "calvorin-sort: line 2: not a number: '\\xef\\xbb\\xbf3'\n"},
        {"a comment after values", {}, "1 2 # note\n", 1, "calvorin-sort: line 1: not a number: '#'\n"},
        {"a NUL byte", {}, std::string("1 2\n3\0 4\n", 8), 1, "calvorin-sort: line 2: not a number: '3\\x00'\n"},
        {"a long token", {}, "1 " + std::string(50, 'z') + "\n", 1,
         "calvorin-sort: line 1: not a number: '" + std::string(40, 'z') + "...'\n"},
        {"two commas", {}, "1,,2\n", 1, "calvorin-sort: line 1: missing value\n"},
        {"two commas at the end", {}, "1,2\n3,4,,\n", 1, "calvorin-sort: line 2: missing value\n"},
        {"two commas at the end, a blank between", {}, "1,2,\n3,4, ,\n", 1, "calvorin-sort: line 2: missing value\n"},
        {"a leading comma", {}, " ,1\n", 1, "calvorin-sort: line 1: missing value\n"},
        {"only a comma", {}, "1\n,\n", 1, "calvorin-sort: line 2: missing value\n"},
        {"two semicolons", {}, "1;2\n3;;4\n", 1, "calvorin-sort: line 2: missing value\n"},
        {"a leading semicolon", {}, "; 1\n", 1, "calvorin-sort: line 1: missing value\n"},
        {"decimal commas", {}, "1,5;2,3\n", 1, decimalCommaRefusal(1)},
        {"a decimal comma on a later line", {}, "1;2\n0,5;2\n", 1, decimalCommaRefusal(2)},
        {"a comma after a semicolon", {}, "1;2,\n", 1, decimalCommaRefusal(1)},
        {"a semicolon after a comma", {}, "1, 2 ; 3\n", 1, decimalCommaRefusal(1)},
        {"decimal commas between tabs", {}, "1,5\t2,5\n2,1\t2,9\n", 1, decimalCommaRefusal(1)},
        {"decimal commas between spaces, on a later line", {}, "1 2\n1,5 2,3\n", 1, decimalCommaRefusal(2)},
        {"one decimal comma among blank-separated values", {}, "1 2 3\n4 5,5 6\n", 1, decimalCommaRefusal(2)},
        {"a thousands separator", {}, "1,000.5 2\n", 1, decimalCommaRefusal(1)},
        {"a comma with blanks before it, then blanks alone", {}, "1 ,2 3\n", 1, decimalCommaRefusal(1)},
        {"a decimal comma before a trailing comma", {}, "1,5 2,\n", 1, decimalCommaRefusal(1)},
        {"decimal commas between tabs, lines ending in CR", {}, "1\t2\r1,5\t2,5\r", 1, decimalCommaRefusal(2)},
        {"a longer row, lines ending in CR", {}, "1 2\r3 4\r5 6 7\r", 1,
         "calvorin-sort: line 3: expected 2 values, found 3\n"},
        {"a shorter row, line ends mixed", {}, "1 2\r\n3 4\r5 6\n7\r\n", 1,
         "calvorin-sort: line 4: expected 2 values, found 1\n"},
        {"CR CR LF ends two lines", {}, "1 2\r\r\n3\r\r\n", 1, "calvorin-sort: line 3: expected 2 values, found 1\n"},
        {"a missing file", {"no-such-dir/population.txt"}, "", 1,
         "calvorin-sort: cannot open 'no-such-dir/population.txt': No such file or directory\n"},
        {"a directory", {"."}, "", 1, "calvorin-sort: cannot read '.': Is a directory\n"},
        {"a file name holding control bytes", {"no-such-dir/\x1b[31mRED\r\x7f"}, "", 1,
         "calvorin-sort: cannot open 'no-such-dir/\\x1b[31mRED\\x0d\\x7f': No such file or directory\n"},
        {"an unknown option", {"--frobnicate"}, "1 2\n", 2,
         "calvorin-sort: unknown option '--frobnicate'\nTry 'calvorin-sort --help'.\n"},
        {"an unknown option holding control bytes", {"--\x1b]0;x\x07\n"}, "1 2\n", 2,
         "calvorin-sort: unknown option '--\\x1b]0;x\\x07\\x0a'\nTry 'calvorin-sort --help'.\n"},
        {"two files", {fine.path, fine.path}, "", 2,
         "calvorin-sort: more than one input file\nTry 'calvorin-sort --help'.\n"},
    };
    for (const Refusal &refusal : cases) {
        SCOPED_TRACE(refusal.name);
        CliRun run = runCli(refusal.arguments, refusal.input);
        EXPECT_EQ(run.status, refusal.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, refusal.message);
    }
}

TEST(Failures, ReportsAnOutputThatCannotBeWritten) {
    const struct {
        const char *option;
        const char *message;
    } cases[] = {
        {"--json", "calvorin-sort: cannot write the result: No space left on device\n"},
        {"--help", "calvorin-sort: cannot write the help: No space left on device\n"},
        {"--version", "calvorin-sort: cannot write the version: No space left on device\n"},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.option);
        CliSetting setting;
        setting.output = "/dev/full";
        CliRun run = runCli({example.option}, binaryExample2, setting);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, example.message);
    }
}

// Each way the core can stop is reported as what it is: memory only when
// memory ran out.
TEST(Failures, ReportsWhatStoppedTheSort) {
    const struct {
        const char *program;
        const char *message;
    } cases[] = {
        {CALVORIN_SORT_REFUSING_PATH, "calvorin-sort: out of memory while sorting\n"},
        {CALVORIN_SORT_BAD_INPUT_PATH, "calvorin-sort: the sort refused a population of 7 rows and 2 columns\n"},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.program);
        CliSetting setting;
        setting.program = example.program;
        CliRun run = runCli({}, binaryExample2, setting);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, example.message);
    }
}

// The sanitizers reserve far more address space than this cap allows.
TEST(Failures, ReportsAPopulationTooBigToRead) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address space cap does not work with the sanitizers";
#endif
    std::string input;
    for (int r = 0; r < 12000000; ++r) input += "0\n";
    CliSetting setting;
    setting.addressSpace = size_t(128) << 20;  // 16 million values would need all of it
    CliRun run = runCli({}, input, setting);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << run.out.size() << " bytes of output";
    EXPECT_EQ(run.err.rfind("calvorin-sort: line ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(": the population does not fit in memory\n"), std::string::npos) << run.err;
}

}  // namespace
