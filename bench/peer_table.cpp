#include "peer_table.h"

namespace {

std::vector<std::string> pagmo(const PeerPrograms &p) {
    if (p.pagmo.empty()) return {};
    return {p.pagmo};
}

std::vector<std::string> deapNd(const PeerPrograms &p) { return {p.python, p.deapScript, "--method", "nd"}; }
std::vector<std::string> deapLog(const PeerPrograms &p) { return {p.python, p.deapScript, "--method", "log"}; }

}  // namespace

// The largest N at which each peer finishes within seconds to a minute per
// workload (`calvorin-bench --tables sizes --peer-max-n 1e5`): pagmo and
// DEAP's plain sort compare every pair, DEAP's plain sort in Python, and
// DEAP's logarithmic sort at 10^5 rows outlasts the kill timeout on the
// chains and at ten objectives.
const std::array<Peer, kPeerCount> kPeers = {{
    {"pagmo", "pagmo ms | ours/pagmo", pagmo, 10000},
    {"deap-nd", "DEAP sortNondominated ms | ours/DEAP nd", deapNd, 1000},
    {"deap-log", "DEAP sortLogNondominated ms | ours/DEAP log", deapLog, 10000},
}};
