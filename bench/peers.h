// The peers: other non-dominated sorts, each a program of its own that reads
// the workload from a file and answers in key=value lines (keyvalue.h). They
// are timed on the same workloads and checked against our fronts, each in a
// child process with a timeout and a cap on its address space.
#ifndef CALVORIN_BENCH_PEERS_H
#define CALVORIN_BENCH_PEERS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "timing.h"

// Fronts as sets: each front's 1-based row numbers, ascending.
using FrontSets = std::vector<std::vector<int32_t>>;

// Empty when peer equals ours front by front, else what differs first.
std::string compareFrontSets(const FrontSets &ours, FrontSets peer);

struct PeerOutcome {
    // Skipped: not run on purpose (above its largest N, NaN, not built);
    // Failed: it should have run and did not, so its fronts are not checked.
    enum State { Ran, Skipped, Failed } state = Skipped;
    std::string reason;        // why skipped or failed, short enough for a table cell
    bool outOfLimits = false;  // failed by its timeout or its memory cap, not a fault
    double seconds = 0;        // median of the runs
    int runs = 0;
    std::string disagreement;  // empty when the peer found our fronts
};

struct PeerLimits {
    RepeatPolicy repeat;
    double timeout;      // the child is killed after this (seconds)
    size_t memoryBytes;  // the child's address space
};

// Runs command (the program and its own arguments) on the workload file and
// reads its answer; rows is the workload's N.
PeerOutcome runPeer(const std::vector<std::string> &command, const std::string &workloadFile, int32_t rows,
                    const FrontSets &ours, const PeerLimits &limits);

// What "command --version" prints, or empty when it does not run.
std::string askVersion(const std::vector<std::string> &command);

#endif
