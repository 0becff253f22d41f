// Measuring one case: our sort, the reference probe, the presort alone, the
// peers and peak memory, into one row of the table.
#ifndef CALVORIN_BENCH_MEASURE_H
#define CALVORIN_BENCH_MEASURE_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calvorin.h"
#include "options.h"
#include "peer_table.h"
#include "peers.h"
#include "workload.h"

struct SortRun {
    bool ok = false;
    double seconds = 0;  // median
    int runs = 0;
    std::vector<std::vector<int32_t>> fronts;  // in placement order
    uint64_t comparisonCount = 0;
};

struct Row {
    Case c;
    std::string workloadError;  // a population that could not be read
    bool oursRan = false;
    std::string oursReason;  // why ours failed
    SortRun ours;
    std::optional<double> presortSeconds;  // empty when the presort could not allocate
    bool referenceRan = false;
    std::string referenceReason;
    double referenceSeconds = 0;
    std::string referenceDisagreement;
    bool memoryRan = false;
    std::string memoryReason;
    long peakKiB = 0, baselineKiB = 0;
    std::array<bool, kPeerCount> peerWanted = {};
    std::array<PeerOutcome, kPeerCount> peer;
    bool failed = false;  // fails the run: a disagreement, or a sort that had to run and could not
};

// Everything measuring a case needs that outlives the case.
struct Bench {
    // programs: the folder that holds calvorin-bench-memory and calvorin-bench-pagmo.
    Bench(const Options &options, const std::string &scratch, const std::string &programs);

    const Options &options;
    RepeatPolicy repeat;       // for our sorts
    // Ours, the presort and the reference timed as the table of calls times
    // them, for populations too small to time call by call.
    bool perCall = false;
    PeerLimits peerLimits;
    std::string memoryProbe;   // calvorin-bench-memory
    PeerPrograms peerPrograms;
    std::string workloadFile;  // what the peers read
};

Row measureCase(const Case &c, const Bench &bench);

// The optimiser's populations are made once, by DEAP (nsga2_populations.py),
// when options.populations lacks them; they are the same on every run.
void makePopulations(const Options &options);

// Empty when both probes found the same fronts, member order and count.
std::string compareExact(const SortRun &ours, const SortRun &reference);

#endif
