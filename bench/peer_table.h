// The peers the benchmark knows: one row each, with how to run it and how its
// time and memory grow, which decides when it is over its budget.
#ifndef CALVORIN_BENCH_PEER_TABLE_H
#define CALVORIN_BENCH_PEER_TABLE_H

#include <array>
#include <string>

#include "peers.h"
#include "plan.h"
#include "workload.h"

// What running one peer on one workload takes.
struct PeerJob {
    const Workload &workload;
    const FrontSets &ours;
    const PeerBudget &budget;
    const std::string &python;
    const std::string &deapScript;
    const std::string &workloadFile;  // written before a peer that reads it runs
    const std::string &resultFile;
    std::string *deapVersion;
};

struct Peer {
    const char *name;        // as --peers spells it
    const char *title;       // the table's two column headings
    bool inPython;           // runs in deap_peer.py, which reads the workload from a file
    PeerOutcome (*run)(const PeerJob &job);
    Growth growth;
};

constexpr int kPeerCount = 3;
extern const std::array<Peer, kPeerCount> kPeers;

// Our sort and the reference probe, planned like the peers.
extern const Growth kOursGrowth;
extern const Growth kReferenceGrowth;

#endif
