// The benchmark's command line: what to run and within which budgets.
#ifndef CALVORIN_BENCH_OPTIONS_H
#define CALVORIN_BENCH_OPTIONS_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "peer_table.h"
#include "workload.h"

std::string defaultPython();      // the interpreter with DEAP found at configure time
std::string defaultDeapScript();

struct Options {
    bool quick = false;
    std::vector<Shape> shapes = allShapes();
    std::vector<int32_t> ms, ns;  // empty: the defaults of the mode
    std::array<bool, kPeerCount> peer = {true, true, true};  // by kPeers' order
    int runs = 0;                 // 0 until parsed: the mode's default
    double budget = 60;           // seconds one run may be expected to take
    double peerMemoryGiB = 6;
    int64_t referenceMaxN = 0;    // 0: no limit but the budget
    bool memory = true;
    bool requirePeers = false;
    std::string python = defaultPython();
    std::string deapScript = defaultDeapScript();
};

struct Parsed {
    enum Outcome { Run, Help, Refused } outcome = Run;
    std::string error;  // when refused: what could not be read
};

// args without the program's name. A refused command line leaves *options
// partly filled.
Parsed parseOptions(const std::vector<std::string> &args, Options *options);

void printUsage(FILE *out);

// One workload at one size.
struct Case {
    Shape shape;
    int32_t m, n;
};

// Every case the options ask for, in the order the table lists them.
std::vector<Case> casesOf(const Options &options);

#endif
