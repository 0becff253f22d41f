#include "measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "child.h"
#include "internal.h"
#include "report.h"
#include "timing.h"

namespace {

SortRun timeSort(ProbeMethod method, const Workload &w, int runs) {
    SortRun out;
    std::vector<double> seconds;
    while ((int)seconds.size() < runs) {
        FrontTable table = {};
        int32_t *order = nullptr;
        auto start = std::chrono::steady_clock::now();
        bool ok = sortFrontsWith(method, w.values.data(), w.rows, w.columns, &table, &order) == SORT_DONE;
        seconds.push_back(secondsSince(start));
        if (!ok) return out;
        if (seconds.size() == 1) {
            for (int32_t k = 0; k < table.frontCount; ++k)
                out.fronts.emplace_back(table.fronts[k], table.fronts[k] + table.frontSize[k]);
            out.comparisonCount = table.comparisonCount;
        }
        releaseSortResult(&table, order);
        if (seconds[0] > kOnceAbove) break;
    }
    out.ok = true;
    out.seconds = median(seconds);
    out.runs = (int)seconds.size();
    return out;
}

// The presort alone, as sortFronts runs it: N, M and f set, then presort().
std::optional<double> timePresort(const Workload &w, int runs) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        f = w.values.data();
        N = w.rows;
        M = w.columns;
        auto start = std::chrono::steady_clock::now();
        int32_t *order = presort();
        seconds.push_back(secondsSince(start));
        if (order == nullptr) return std::nullopt;
        calvorinReleaseMemory(order);
        if (seconds[0] > kOnceAbove) break;
    }
    return median(seconds);
}

Point notRun(int32_t n) { return {n, false, 0, 0, 0}; }

// Times our sort; false when it did not run, with the reason in the row.
bool measureOurs(const Workload &w, Bench &bench, Row &r) {
    const Case &c = r.c;
    Decision plan = bench.plan.plan("ours", kOursGrowth, c.shape, c.m, c.n);
    if (!plan.run) {
        r.oursReason = plan.reason;
        bench.plan.record("ours", c.shape, c.m, notRun(c.n));
        return false;
    }
    r.ours = timeSort(PROBE_FAST, w, bench.options.runs);
    if (!r.ours.ok) {
        r.oursReason = "allocation failed";
        r.failed = true;
        bench.plan.record("ours", c.shape, c.m, notRun(c.n));
        return false;
    }
    r.oursRan = true;
    bench.plan.record("ours", c.shape, c.m, {c.n, true, r.ours.seconds, 0, 0});
    return true;
}

void measureReference(const Workload &w, Bench &bench, Row &r) {
    const Case &c = r.c;
    Decision plan = bench.plan.plan("reference", kReferenceGrowth, c.shape, c.m, c.n);
    if (bench.options.referenceMaxN > 0 && c.n > bench.options.referenceMaxN) plan = {false, "N above --reference-max-n"};
    if (!plan.run) {
        r.referenceReason = plan.reason;
        bench.plan.record("reference", c.shape, c.m, notRun(c.n));
        return;
    }
    SortRun reference = timeSort(PROBE_REFERENCE, w, bench.options.runs);
    if (reference.ok) {
        r.referenceRan = true;
        r.referenceSeconds = reference.seconds;
        r.referenceDisagreement = compareExact(r.ours, reference);
    } else {
        r.referenceReason = "allocation failed";
        r.failed = true;
    }
    bench.plan.record("reference", c.shape, c.m, {c.n, reference.ok, reference.seconds, 0, 0});
}

// In a fresh process, so that nothing of the benchmark or its peers counts.
void measureMemory(const Bench &bench, Row &r) {
    const Case &c = r.c;
    ChildResult child = runProgram({bench.memoryProbe, shapeName(c.shape), std::to_string(c.m), std::to_string(c.n)},
                                   20 * bench.options.budget + 60, 0);
    long baseline = 0, peak = 0;
    int ok = 0;
    if (child.status == ChildResult::Exited && child.exitCode == 0 &&
        std::sscanf(child.output.c_str(), "baseline=%ld\npeak=%ld\nok=%d", &baseline, &peak, &ok) == 3 && ok == 1) {
        r.memoryRan = true;
        r.peakKiB = peak;
        r.baselineKiB = baseline;
    } else {
        r.memoryReason = "failed";
    }
}

void measurePeers(const Workload &w, Bench &bench, Row &r) {
    const Case &c = r.c;
    FrontSets sets = r.ours.fronts;
    for (auto &front : sets) std::sort(front.begin(), front.end());
    const PeerJob job{w, sets, bench.peerBudget, bench.options.python, bench.options.deapScript,
                      bench.workloadFile, bench.resultFile, &bench.deapVersion};
    bool fileWritten = false;
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (!bench.options.peer[p]) continue;
        PeerOutcome &out = r.peer[p];
        // The peers have their own rule for NaN, so their fronts cannot be
        // held against ours there.
        if (holdsNaN(c.shape)) {
            out.reason = "NaN: other rule";
            continue;
        }
        r.peerWanted[p] = true;
        const Peer &peer = kPeers[p];
        Decision plan = bench.plan.plan(peer.name, peer.growth, c.shape, c.m, c.n);
        if (!plan.run) {
            out.reason = plan.reason;
            out.overBudget = true;
            bench.plan.record(peer.name, c.shape, c.m, notRun(c.n));
            continue;
        }
        if (peer.inPython && !fileWritten) {
            if (!writeWorkloadFile(w, bench.workloadFile)) {
                out.state = PeerOutcome::Failed;
                out.reason = "cannot write the workload file";
                continue;
            }
            fileWritten = true;
        }
        out = peer.run(job);
        bench.plan.record(peer.name, c.shape, c.m,
                          {c.n, out.state == PeerOutcome::Ran, out.seconds, out.memoryBytes, out.baseBytes});
        if (out.state == PeerOutcome::Failed && !out.overBudget && bench.options.requirePeers) r.failed = true;
    }
}

}  // namespace

Bench::Bench(const Options &o, const std::string &scratch, const std::string &probe)
    : options(o),
      plan(Limits{o.budget, o.peerMemoryGiB * (double)(1ull << 30)}),
      // Quick mode checks the peers' answers; one run each is enough for that.
      peerBudget{o.quick ? 1 : o.runs, kOnceAbove, 1.5 * o.budget, (size_t)(o.peerMemoryGiB * (double)(1ull << 30))},
      memoryProbe(probe),
      workloadFile(scratch + "/workload.bin"),
      resultFile(scratch + "/deap.json") {}

std::string compareExact(const SortRun &ours, const SortRun &reference) {
    if (ours.fronts.size() != reference.fronts.size())
        return std::to_string(reference.fronts.size()) + " fronts, fast " + std::to_string(ours.fronts.size());
    for (size_t k = 0; k < ours.fronts.size(); ++k) {
        if (ours.fronts[k] != reference.fronts[k]) return "front " + std::to_string(k) + " differs";
    }
    if (ours.comparisonCount != reference.comparisonCount)
        return "comparisonCount " + std::to_string(reference.comparisonCount) + ", fast " +
               std::to_string(ours.comparisonCount);
    return "";
}

Row measureCase(const Case &c, Bench &bench) {
    Row r;
    r.c = c;
    Workload w = makeWorkload(c.shape, c.n, c.m);
    // Without our fronts there is nothing to hold the others against.
    if (!measureOurs(w, bench, r)) return r;
    r.presortSeconds = timePresort(w, bench.options.runs);
    measureReference(w, bench, r);
    if (bench.options.memory) measureMemory(bench, r);
    measurePeers(w, bench, r);
    std::string what;
    if (!rowAgrees(r, &what)) r.failed = true;
    return r;
}
