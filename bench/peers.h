// The peers: other non-dominated sorts timed on the same workloads and
// checked against our fronts, each in a child process with a time and memory
// budget.
#ifndef CALVORIN_BENCH_PEERS_H
#define CALVORIN_BENCH_PEERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "workload.h"

// Fronts as sets: each front's 1-based row numbers, ascending.
using FrontSets = std::vector<std::vector<int32_t>>;

// Empty when peer equals ours front by front, else what differs first.
std::string compareFrontSets(const FrontSets &ours, FrontSets peer);

struct PeerOutcome {
    enum State { Ran, Skipped, Failed } state = Skipped;
    std::string reason;        // why skipped or failed, short enough for a table cell
    bool overBudget = false;   // failed by running out of its time or memory
    double seconds = 0;        // median of the runs
    int runs = 0;
    std::string disagreement;  // empty when the peer found our fronts
    double memoryBytes = 0;    // what grows with dominance: pagmo's lists, DEAP's extra peak
    double baseBytes = 0;      // what grows with N alone (DEAP: its peak before sorting)
};

struct PeerBudget {
    int runs;             // at most this many timed runs ...
    double onceAbove;     // ... but one when the first takes longer (seconds)
    double timeout;       // the child is killed after this (seconds)
    size_t memoryBytes;   // address space the child may use beyond its start
};

bool havePagmo();
std::string pagmoVersion();
PeerOutcome runPagmo(const Workload &workload, const FrontSets &ours, const PeerBudget &budget);

// method: "nd" (sortNondominated) or "log" (sortLogNondominated). The
// workload file has been written with writeWorkloadFile. *deapVersion gets the
// versions the script reports, when it runs.
PeerOutcome runDeap(const std::string &method, const std::string &python, const std::string &script,
                    const std::string &workloadFile, const std::string &outputFile, const FrontSets &ours,
                    const PeerBudget &budget, std::string *deapVersion);

#endif
