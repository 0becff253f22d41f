// The peers the benchmark knows: one row each, with how to run it and the
// largest workload it is given.
#ifndef CALVORIN_BENCH_PEER_TABLE_H
#define CALVORIN_BENCH_PEER_TABLE_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "peers.h"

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
    int32_t largestN;  // skipped above this many rows
};

constexpr int kPeerCount = 3;
extern const std::array<Peer, kPeerCount> kPeers;

// The reference probe runs in this process, where no timeout can stop it:
// it is skipped above this many rows unless --reference-max-n says otherwise.
// Where it compares most pairs (the chains, one front) it takes minutes at
// 10^5 rows and far longer above (`calvorin-bench --tables sizes
// --reference-max-n 1e6`).
const int32_t kReferenceLargestN = 100000;

#endif
