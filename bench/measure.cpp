#include "measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "calls.h"
#include "child.h"
#include "internal.h"
#include "keyvalue.h"
#include "report.h"

namespace {

// A peer still running after this is killed, and its cell says so: at its
// largest N every peer takes well under it (`calvorin-bench --tables sizes`).
const double kPeerTimeout = 90;
// Room for a peer at its largest N (pagmo's dominated lists hold at most
// N^2 / 2 row numbers, 400 MB at 10^4 rows) and for the interpreter's own
// start; a runaway peer stops there rather than taking the machine.
const size_t kPeerAddressSpace = (size_t)8 << 30;
// The memory probe sorts once; this only guards against a hang.
const double kMemoryProbeTimeout = 600;

SortRun timeSort(ProbeMethod method, const Workload &w, const RepeatPolicy &repeat) {
    SortRun out;
    std::vector<double> seconds = timeRepeated(
        repeat,
        [&](int run) {
            FrontTable table = {};
            int32_t *order = nullptr;
            auto start = std::chrono::steady_clock::now();
            bool ok = sortFrontsWith(method, w.values.data(), w.rows, w.columns, &table, &order) == SORT_DONE;
            double took = secondsSince(start);
            if (!ok) return -1.0;
            if (run == 0) {
                out.fronts = frontsOf(table);
                out.comparisonCount = table.comparisonCount;
            }
            releaseSortResult(&table, order);
            return took;
        },
        &out.ok);
    out.seconds = median(seconds);
    out.runs = (int)seconds.size();
    return out;
}

// The presort alone, as sortFronts runs it.
std::optional<double> timePresort(const Workload &w, const RepeatPolicy &repeat) {
    bool ok;
    std::vector<double> seconds = timeRepeated(
        repeat,
        [&](int) {
            auto start = std::chrono::steady_clock::now();
            int32_t *order = presortOf(w);
            double took = secondsSince(start);
            if (order == nullptr) return -1.0;
            calvorinReleaseMemory(order);
            return took;
        },
        &ok);
    if (!ok) return std::nullopt;
    return median(seconds);
}

// Times our sort; false when it could not allocate, with the reason in the row.
bool measureOurs(const Workload &w, const Bench &bench, Row &r) {
    r.ours = timeSort(PROBE_FAST, w, bench.repeat);
    if (!r.ours.ok) {
        r.oursReason = "allocation failed";
        r.failed = true;
        return false;
    }
    r.oursRan = true;
    return true;
}

void measureReference(const Workload &w, const Bench &bench, Row &r) {
    if (r.c.n > bench.options.referenceMaxN) {
        r.referenceReason = "N above " + countText(bench.options.referenceMaxN);
        return;
    }
    SortRun reference = timeSort(PROBE_REFERENCE, w, bench.repeat);
    if (reference.ok) {
        r.referenceRan = true;
        r.referenceSeconds = reference.seconds;
        r.referenceDisagreement = compareExact(r.ours, reference);
    } else {
        r.referenceReason = "allocation failed";
        r.failed = true;
    }
}

// In a fresh process, so that nothing of the benchmark or its peers counts.
void measureMemory(const Bench &bench, Row &r) {
    const Case &c = r.c;
    ChildResult child = runProgram({bench.memoryProbe, shapeName(c.shape), std::to_string(c.m), std::to_string(c.n)},
                                   kMemoryProbeTimeout, 0);
    KeyValues answer;
    const std::string *baseline = nullptr, *peak = nullptr;
    double baselineKiB, peakKiB;
    if (child.status == ChildResult::Exited && child.exitCode == 0 && readKeyValues(child.output, &answer) &&
        (baseline = valueOf(answer, "baseline_kib")) && (peak = valueOf(answer, "peak_kib")) &&
        readNumber(*baseline, &baselineKiB) && readNumber(*peak, &peakKiB)) {
        r.memoryRan = true;
        r.peakKiB = (long)peakKiB;
        r.baselineKiB = (long)baselineKiB;
    } else {
        r.memoryReason = "failed";
    }
}

void measurePeers(const Workload &w, const Bench &bench, Row &r) {
    const Case &c = r.c;
    FrontSets sets = r.ours.fronts;
    for (auto &front : sets) std::sort(front.begin(), front.end());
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
        std::vector<std::string> command = peer.command(bench.peerPrograms);
        if (command.empty()) {
            out.reason = "not built";
            continue;
        }
        if (c.n > bench.options.peerLargestN(p)) {
            out.reason = "N above " + countText(bench.options.peerLargestN(p));
            continue;
        }
        if (!fileWritten) {
            if (!writeWorkloadFile(w, bench.workloadFile)) {
                out.state = PeerOutcome::Failed;
                out.reason = "cannot write the workload file";
                continue;
            }
            fileWritten = true;
        }
        out = runPeer(command, bench.workloadFile, w.rows, sets, bench.peerLimits);
    }
}

}  // namespace

Bench::Bench(const Options &o, const std::string &scratch, const std::string &programs)
    : options(o),
      repeat{o.runs, 1.0},
      // Quick mode checks the peers' answers; one run each is enough for that.
      peerLimits{{o.quick ? 1 : o.runs, 1.0}, kPeerTimeout, kPeerAddressSpace},
      memoryProbe(programs + "/calvorin-bench-memory"),
#ifdef CALVORIN_BENCH_PAGMO
      peerPrograms{programs + "/calvorin-bench-pagmo", o.python, o.deapScript},
#else
      peerPrograms{"", o.python, o.deapScript},
#endif
      workloadFile(scratch + "/workload.bin") {
}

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

Row measureCase(const Case &c, const Bench &bench) {
    Row r;
    r.c = c;
    Workload w;
    if (c.shape == Shape::Optimiser) {
        if (!readPopulation(bench.options.populations, c.m, c.generation, &w, &r.workloadError)) {
            r.failed = true;
            return r;
        }
        if (w.rows != c.n) {
            r.workloadError = std::to_string(w.rows) + " rows, not " + std::to_string(c.n);
            r.failed = true;
            return r;
        }
    } else {
        w = makeWorkload(c.shape, c.n, c.m);
    }
    // Without our fronts there is nothing to hold the others against.
    if (!measureOurs(w, bench, r)) return r;
    r.presortSeconds = timePresort(w, bench.repeat);
    measureReference(w, bench, r);
    if (bench.perCall) {
        CallTimes t = timeCalls(w);
        if (!t.failure.empty()) {
            r.oursRan = false;
            r.oursReason = t.failure;
            r.failed = true;
            return r;
        }
        r.ours.seconds = t.seconds[CALL_DEFAULT];
        r.presortSeconds = t.seconds[CALL_PRESORT];
        if (r.referenceRan) r.referenceSeconds = t.seconds[CALL_REFERENCE];
    }
    if (bench.options.memory && c.shape != Shape::Optimiser) measureMemory(bench, r);
    measurePeers(w, bench, r);
    std::string what;
    if (!rowAgrees(r, &what)) r.failed = true;
    return r;
}

void makePopulations(const Options &o) {
    const OptimiserRun &last = optimiserRuns().back();
    FILE *made = std::fopen(populationFile(o.populations, last.objectives, optimiserGenerations().back()).c_str(), "r");
    if (made != nullptr) {
        std::fclose(made);
        return;
    }
    std::fprintf(stderr, "# making NSGA-II's populations in %s\n", o.populations.c_str());
    ChildResult child = runProgram({o.python, CALVORIN_BENCH_NSGA2_SCRIPT, o.populations}, 3600, 0);
    if (child.status != ChildResult::Exited || child.exitCode != 0)
        std::fprintf(stderr, "# %s could not make them\n", CALVORIN_BENCH_NSGA2_SCRIPT);
}
