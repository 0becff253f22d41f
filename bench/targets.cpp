// How the results stand against our goals; a goal whose case this run did not
// measure says so.
#include <algorithm>
#include <cstdio>

#include "report.h"

namespace {

const Row *findRow(const std::vector<Row> &rows, Shape shape, int32_t m, int32_t n) {
    for (const Row &r : rows) {
        if (r.c.shape == shape && r.c.m == m && r.c.n == n) return &r;
    }
    return nullptr;
}

void missing(const char *what) { std::printf("- %s: not measured in this run\n", what); }

void printRatio(const char *what, double x, bool met) {
    std::printf("- %s: %s× (%s)\n", what, ratio(x).c_str(), met ? "met" : "NOT met");
}

void printReferenceSpeedups(const std::vector<Row> &rows) {
    struct Speedup {
        int32_t m;
        double goal;
    };
    for (Speedup s : {Speedup{3, 10}, Speedup{5, 5}, Speedup{10, 40}}) {
        char what[96];
        std::snprintf(what, sizeof what, "uniform N=10^5 M=%d, ours at least %g× faster than the reference probe", s.m,
                      s.goal);
        const Row *r = findRow(rows, Shape::Uniform, s.m, 100000);
        if (r == nullptr || !r->oursRan || !r->referenceRan) {
            missing(what);
            continue;
        }
        double x = r->referenceSeconds / r->ours.seconds;
        printRatio(what, x, x >= s.goal);
    }
}

// A NaN anywhere must cost the fast probe little: against the same values
// without the NaN, and against the reference probe where NaN is common.
void printNaNTargets(const std::vector<Row> &rows) {
    for (int32_t m : {3, 5}) {
        char what[112];
        std::snprintf(what, sizeof what, "uniform, one NaN, N=10^5 M=%d, at most 1.5× ours on the same values without it",
                      m);
        const Row *withNaN = findRow(rows, Shape::NaNOne, m, 100000);
        const Row *without = findRow(rows, Shape::Uniform, m, 100000);
        if (withNaN == nullptr || without == nullptr || !withNaN->oursRan || !without->oursRan) {
            missing(what);
            continue;
        }
        double x = withNaN->ours.seconds / without->ours.seconds;
        printRatio(what, x, x <= 1.5);
    }
    const char *what = "uniform, NaN in 1 row of 100, N=10^5 M=3, ours at least 10× faster than the reference probe";
    const Row *sparse = findRow(rows, Shape::NaNSparse, 3, 100000);
    if (sparse == nullptr || !sparse->oursRan || !sparse->referenceRan) {
        missing(what);
        return;
    }
    double x = sparse->referenceSeconds / sparse->ours.seconds;
    printRatio(what, x, x >= 10);
}

void printSingleFrontTarget(const std::vector<Row> &rows) {
    const Row *front = findRow(rows, Shape::SingleFront, 4, 100000);
    if (front == nullptr || !front->oursRan) {
        missing("single front (r, -r, 0, 0), N=10^5 M=4, under 0.1 s with comparisonCount 4999950000");
        return;
    }
    std::printf("- single front (r, -r, 0, 0), N=10^5 M=4, under 0.1 s: %s s (%s); comparisonCount %llu "
                "(%s 4999950000)\n",
                ratio(front->ours.seconds).c_str(), front->ours.seconds < 0.1 ? "met" : "NOT met",
                (unsigned long long)front->ours.comparisonCount,
                front->ours.comparisonCount == 4999950000ull ? "equals" : "DIFFERS from");
}

// Ours against every wanted peer at N = 10^4 and 10^5, outside the NaN
// workloads, where the peers follow another rule.
struct PeerTally {
    int met = 0, compared = 0, overBudget = 0, notRun = 0;
    double oursWorst = 0;  // ours' longest time where a peer was over its budget
    std::string slower;
};

PeerTally tallyPeers(const std::vector<Row> &rows, const Options &o) {
    PeerTally t;
    for (const Row &r : rows) {
        if ((r.c.n != 10000 && r.c.n != 100000) || holdsNaN(r.c.shape)) continue;
        for (size_t p = 0; p < kPeers.size(); ++p) {
            if (!o.peer[p]) continue;
            const PeerOutcome &peer = r.peer[p];
            if (!r.oursRan || (peer.state != PeerOutcome::Ran && !peer.overBudget)) {
                ++t.notRun;
                continue;
            }
            // A peer over its budget would have taken longer than the
            // budget; it counts as slower than ours only when ours stayed
            // under that.
            if (peer.state != PeerOutcome::Ran) {
                ++t.overBudget;
                t.oursWorst = std::max(t.oursWorst, r.ours.seconds);
                continue;
            }
            ++t.compared;
            if (r.ours.seconds < peer.seconds) {
                ++t.met;
            } else {
                t.slower += std::string(t.slower.empty() ? "" : ", ") + kPeers[p].name + " on " +
                            shapeName(r.c.shape) + " M=" + std::to_string(r.c.m) + " N=" + countText(r.c.n);
            }
        }
    }
    return t;
}

void printPeerTarget(const std::vector<Row> &rows, const Options &o) {
    PeerTally t = tallyPeers(rows, o);
    if (t.compared + t.overBudget == 0) {
        missing("every N=10^4 and 10^5 workload faster than every peer");
        return;
    }
    bool allMet = t.met == t.compared && t.oursWorst < o.budget;
    std::printf("- every N=10^4 and 10^5 workload faster than every peer: %s. Faster in %d of %d timed "
                "comparisons%s%s; %d more where the peer was over its budget (%g s, %g GiB) and ours took at most "
                "%s s; %d not run.\n",
                allMet ? "met" : "NOT met", t.met, t.compared, t.slower.empty() ? "" : "; slower: ", t.slower.c_str(),
                t.overBudget, o.budget, o.peerMemoryGiB, ratio(t.oursWorst).c_str(), t.notRun);
}

void printMemoryTarget(const std::vector<Row> &rows) {
    const Row *chain = findRow(rows, Shape::Chain, 2, 100000);
    if (chain == nullptr || !chain->memoryRan) {
        missing("chain N=10^5 M=2, peak RSS under 64 MB");
        return;
    }
    double peakMB = (double)chain->peakKiB * 1024 / 1e6;
    std::printf("- chain N=10^5 M=2, peak RSS under 64 MB: %.1f MB for the whole sorting process, %.1f MB of it "
                "the sort's own (%s)\n",
                peakMB, (double)(chain->peakKiB - chain->baselineKiB) * 1024 / 1e6, peakMB < 64 ? "met" : "NOT met");
}

}  // namespace

void printTargets(const std::vector<Row> &rows, const Options &o) {
    std::printf("\nTargets:\n");
    printReferenceSpeedups(rows);
    printNaNTargets(rows);
    printSingleFrontTarget(rows);
    std::printf("- Calvorin(P) at most 0.75× sortrows(P), uniform N=10^6 M=2: measured by "
                "bench/octave_sortrows.m\n");
    printPeerTarget(rows, o);
    printMemoryTarget(rows);
}
