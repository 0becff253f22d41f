// The peers the benchmark knows: one row each, with how to run it and how its
// time and memory grow, which decides when it is over its budget.
#ifndef CALVORIN_BENCH_PEER_TABLE_H
#define CALVORIN_BENCH_PEER_TABLE_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "peers.h"
#include "plan.h"

// Where the peers' programs are.
struct PeerPrograms {
    std::string pagmo;   // calvorin-bench-pagmo; empty when built without pagmo
    std::string python;  // an interpreter that has DEAP
    std::string deapScript;
};

struct Peer {
    const char *name;   // as --peers spells it
    const char *title;  // the table's two column headings
    // The program and its own arguments; empty when the peer was not built.
    std::vector<std::string> (*command)(const PeerPrograms &programs);
    size_t startBytes;  // what the program needs to start, beyond the memory budget
    Growth growth;
};

constexpr int kPeerCount = 3;
extern const std::array<Peer, kPeerCount> kPeers;

// Our sort and the reference probe, planned like the peers.
extern const Growth kOursGrowth;
extern const Growth kReferenceGrowth;

#endif
