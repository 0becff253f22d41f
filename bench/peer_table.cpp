#include "peer_table.h"

namespace {

std::vector<std::string> pagmo(const PeerPrograms &p) {
    if (p.pagmo.empty()) return {};
    return {p.pagmo};
}

std::vector<std::string> deapNd(const PeerPrograms &p) { return {p.python, p.deapScript, "--method", "nd"}; }
std::vector<std::string> deapLog(const PeerPrograms &p) { return {p.python, p.deapScript, "--method", "log"}; }

const size_t MiB = (size_t)1 << 20;

}  // namespace

// pagmo and DEAP's plain sort compare every pair whatever the data; DEAP's
// logarithmic sort depends on it, so its exponent is fitted. The interpreter's
// own start-up needs room of its own beyond the budget.
const std::array<Peer, kPeerCount> kPeers = {{
    {"pagmo", "pagmo ms | ours/pagmo", pagmo, 256 * MiB, {TimeGrowth::Quadratic, MemoryGrowth::PairLists, 0}},
    {"deap-nd", "DEAP sortNondominated ms | ours/DEAP nd", deapNd, 1024 * MiB,
     {TimeGrowth::Quadratic, MemoryGrowth::SquarePlusLinear, 0}},
    {"deap-log", "DEAP sortLogNondominated ms | ours/DEAP log", deapLog, 1024 * MiB,
     {TimeGrowth::Fitted, MemoryGrowth::Linear, 0}},
}};

// Our sort is always timed at the sizes the goals name.
const Growth kOursGrowth = {TimeGrowth::Fitted, MemoryGrowth::Untracked, 100000};
const Growth kReferenceGrowth = {TimeGrowth::Fitted, MemoryGrowth::Untracked, 0};
