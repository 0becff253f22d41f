// The benchmark's command line: what to run.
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
std::string defaultPopulations();  // where the optimiser's populations are kept

// The benchmark's tables: the workloads at 10^3 rows and more, the cost of
// one call at the sizes optimisers sort, and populations from an optimiser.
enum class Table { Sizes, Calls, Optimiser };
constexpr int kTableCount = 3;

struct Options {
    bool quick = false;
    std::array<bool, kTableCount> table = {true, true, true};  // by Table's order
    std::vector<Shape> shapes = allShapes();
    std::vector<int32_t> ms, ns;  // empty: the defaults of the mode
    std::array<bool, kPeerCount> peer = {true, true, true};  // by kPeers' order
    int runs = 0;                 // 0 until parsed: the mode's default
    int64_t referenceMaxN = kReferenceLargestN;
    int64_t peerMaxN = 0;         // 0: each peer's own largest N
    bool memory = true;
    std::string python = defaultPython();
    std::string deapScript = defaultDeapScript();
    std::string populations = defaultPopulations();

    bool wants(Table t) const { return table[(size_t)t]; }
    // Peer p, by kPeers' order, is skipped above this many rows.
    int64_t peerLargestN(size_t p) const { return peerMaxN > 0 ? peerMaxN : kPeers[p].largestN; }
};

struct Parsed {
    enum Outcome { Run, Help, Refused } outcome = Run;
    std::string error;  // when refused: what could not be read
};

// args without the program's name. A refused command line leaves *options
// partly filled.
Parsed parseOptions(const std::vector<std::string> &args, Options *options);

void printUsage(FILE *out);

// One workload at one size; generation for the optimiser's populations.
struct Case {
    Shape shape;
    int32_t m, n;
    int32_t generation = 0;
};

// Every case of the table of sizes the options ask for, in the order it lists
// them.
std::vector<Case> casesOf(const Options &options);

// The optimiser's table: each saved population, after the uniform workload of
// the same N and M.
std::vector<Case> optimiserCases();

#endif
