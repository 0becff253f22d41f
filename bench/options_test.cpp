// The command line: what it accepts and what it refuses, with a message
// naming what it could not read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

using Args = std::vector<std::string>;

struct Good {
    Args args;
    void (*check)(const Options &o);
};

TEST(OptionParser, ReadsWhatItAccepts) {
    const Good cases[] = {
        {{}, [](const Options &o) {
             EXPECT_EQ(o.runs, 5);
             EXPECT_EQ(o.shapes, allShapes());
             EXPECT_TRUE(o.ns.empty());
             EXPECT_EQ(o.peer, (std::array<bool, kPeerCount>{true, true, true}));
             EXPECT_EQ(o.referenceMaxN, kReferenceLargestN);
         }},
        {{"--quick"}, [](const Options &o) { EXPECT_EQ(o.runs, 3); }},
        {{"--quick", "--runs", "7"}, [](const Options &o) { EXPECT_EQ(o.runs, 7); }},
        {{"--n", "10^3"}, [](const Options &o) { EXPECT_EQ(o.ns, (std::vector<int32_t>{1000})); }},
        {{"--n", "1e3,10000,2^20,1.5e3"},
         [](const Options &o) { EXPECT_EQ(o.ns, (std::vector<int32_t>{1000, 10000, 1048576, 1500})); }},
        {{"--n", "2147483647"}, [](const Options &o) { EXPECT_EQ(o.ns, (std::vector<int32_t>{2147483647})); }},
        {{"--n", "1e3", "--n", "1e4"}, [](const Options &o) { EXPECT_EQ(o.ns, (std::vector<int32_t>{10000})); }},
        {{"--m", "2,4"}, [](const Options &o) { EXPECT_EQ(o.ms, (std::vector<int32_t>{2, 4})); }},
        {{"--shape", "chain,nan-one"},
         [](const Options &o) { EXPECT_EQ(o.shapes, (std::vector<Shape>{Shape::Chain, Shape::NaNOne})); }},
        {{"--peers", "deap-log,pagmo"},
         [](const Options &o) { EXPECT_EQ(o.peer, (std::array<bool, kPeerCount>{true, false, true})); }},
        {{"--no-peers"}, [](const Options &o) { EXPECT_EQ(o.peer, (std::array<bool, kPeerCount>{})); }},
        {{"--reference-max-n", "1e4"}, [](const Options &o) { EXPECT_EQ(o.referenceMaxN, 10000); }},
        {{"--peer-max-n", "1e5"}, [](const Options &o) { EXPECT_EQ(o.peerMaxN, 100000); }},
        {{"--no-memory"}, [](const Options &o) { EXPECT_FALSE(o.memory); }},
        {{}, [](const Options &o) { EXPECT_EQ(o.table, (std::array<bool, kTableCount>{true, true, true})); }},
        {{"--tables", "calls,optimiser"},
         [](const Options &o) { EXPECT_EQ(o.table, (std::array<bool, kTableCount>{false, true, true})); }},
        {{"--quick"}, [](const Options &o) { EXPECT_EQ(o.table, (std::array<bool, kTableCount>{true, false, false})); }},
        {{"--populations", "saved"}, [](const Options &o) { EXPECT_EQ(o.populations, "saved"); }},
        {{"--python", "py", "--deap-script", "x.py"}, [](const Options &o) {
             EXPECT_EQ(o.python, "py");
             EXPECT_EQ(o.deapScript, "x.py");
         }},
    };
    for (const Good &c : cases) {
        std::string line;
        for (const std::string &a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        Options o;
        Parsed parsed = parseOptions(c.args, &o);
        ASSERT_EQ(parsed.outcome, Parsed::Run) << parsed.error;
        c.check(o);
    }
}

struct Bad {
    Args args;
    const char *message;  // the whole message
};

TEST(OptionParser, RefusesWhatItCannotRead) {
    const Bad cases[] = {
        {{"--n", "10z^3"}, "--n: cannot read \"10z^3\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "10^3z"}, "--n: cannot read \"10^3z\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "^3"}, "--n: cannot read \"^3\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "10^"}, "--n: cannot read \"10^\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "10^^3"}, "--n: cannot read \"10^^3\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "1e3,"}, "--n: cannot read \"\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "0"}, "--n: cannot read \"0\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "2^31"}, "--n: cannot read \"2^31\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "1.5"}, "--n: cannot read \"1.5\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", "0x10"}, "--n: cannot read \"0x10\" as a whole number from 1 to 2^31 - 1"},
        {{"--n", " 100"}, "--n: cannot read \" 100\" as a whole number from 1 to 2^31 - 1"},
        {{"--m", "inf"}, "--m: cannot read \"inf\" as a whole number from 1 to 2^31 - 1"},
        {{"--runs", "3x"}, "--runs: cannot read \"3x\" as a whole number of runs, at least 1"},
        {{"--runs", "0"}, "--runs: cannot read \"0\" as a whole number of runs, at least 1"},
        {{"--runs", "-2"}, "--runs: cannot read \"-2\" as a whole number of runs, at least 1"},
        {{"--runs", "2.5"}, "--runs: cannot read \"2.5\" as a whole number of runs, at least 1"},
        {{"--tables", "sizes,peers"}, "--tables: cannot read \"peers\" as a table"},
        {{"--reference-max-n", "1e4x"}, "--reference-max-n: cannot read \"1e4x\" as a row count"},
        {{"--peers", "pagmo,jmetal"}, "--peers: cannot read \"jmetal\" as a peer"},
        {{"--shape", "uniform,round"}, "--shape: cannot read \"round\" as a workload"},
        {{"--n"}, "--n needs a value"},
        {{"--quick", "--runs"}, "--runs needs a value"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--quick", "--help"}, "--help goes alone"},
    };
    for (const Bad &c : cases) {
        std::string line;
        for (const std::string &a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        Options o;
        Parsed parsed = parseOptions(c.args, &o);
        EXPECT_EQ(parsed.outcome, Parsed::Refused);
        EXPECT_EQ(parsed.error, c.message);
    }
}

TEST(OptionParser, HelpAlone) {
    for (const char *help : {"--help", "-h"}) {
        Options o;
        EXPECT_EQ(parseOptions({help}, &o).outcome, Parsed::Help);
    }
}

}  // namespace
