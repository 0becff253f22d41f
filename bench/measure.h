// Measuring one case: our sort, the reference probe, the presort alone, the
// peers and peak memory, each within its budget, into one row of the table.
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
#include "plan.h"
#include "workload.h"

const double kOnceAbove = 1.0;  // a first run longer than this (seconds) is not repeated

struct SortRun {
    bool ok = false;
    double seconds = 0;  // median
    int runs = 0;
    std::vector<std::vector<int32_t>> fronts;  // in placement order
    uint64_t comparisonCount = 0;
};

struct Row {
    Case c;
    bool oursRan = false;
    std::string oursReason;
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
    bool failed = false;  // fails the run: a disagreement, a sort that had to run and could not, or a required peer
};

// Everything measuring a case needs that outlives the case.
struct Bench {
    Bench(const Options &options, const std::string &scratch, const std::string &memoryProbe);

    const Options &options;
    BudgetPlan plan;
    PeerBudget peerBudget;
    std::string memoryProbe;   // calvorin-bench-memory
    std::string workloadFile;  // for the peers that read it
    std::string resultFile;
    std::string deapVersion;   // empty when no DEAP peer is wanted or found
};

Row measureCase(const Case &c, Bench &bench);

// Empty when both probes found the same fronts, member order and count.
std::string compareExact(const SortRun &ours, const SortRun &reference);

#endif
