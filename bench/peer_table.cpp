#include "peer_table.h"

namespace {

PeerOutcome runPagmoJob(const PeerJob &job) { return runPagmo(job.workload, job.ours, job.budget); }

PeerOutcome runDeapJob(const char *method, const PeerJob &job) {
    return runDeap(method, job.python, job.deapScript, job.workloadFile, job.resultFile, job.ours, job.budget,
                   job.deapVersion);
}

PeerOutcome runDeapNd(const PeerJob &job) { return runDeapJob("nd", job); }
PeerOutcome runDeapLog(const PeerJob &job) { return runDeapJob("log", job); }

}  // namespace

// pagmo and DEAP's plain sort compare every pair whatever the data; DEAP's
// logarithmic sort depends on it, so its exponent is fitted.
const std::array<Peer, kPeerCount> kPeers = {{
    {"pagmo", "pagmo ms | ours/pagmo", false, runPagmoJob,
     {TimeGrowth::Quadratic, MemoryGrowth::PairLists, 0}},
    {"deap-nd", "DEAP sortNondominated ms | ours/DEAP nd", true, runDeapNd,
     {TimeGrowth::Quadratic, MemoryGrowth::SquarePlusLinear, 0}},
    {"deap-log", "DEAP sortLogNondominated ms | ours/DEAP log", true, runDeapLog,
     {TimeGrowth::Fitted, MemoryGrowth::Linear, 0}},
}};

// Our sort is always timed at the sizes the goals name.
const Growth kOursGrowth = {TimeGrowth::Fitted, MemoryGrowth::Untracked, 100000};
const Growth kReferenceGrowth = {TimeGrowth::Fitted, MemoryGrowth::Untracked, 0};
