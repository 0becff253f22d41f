#include "calls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "internal.h"
#include "timing.h"
#include "workload.h"

namespace {

const std::vector<int32_t> kRows = {50, 100, 200, 500, 1000, 2000};
const std::vector<int32_t> kObjectives = {2, 3, 5, 10};

// Calls in one timed batch are at least this long together, so that the
// clock's resolution and its own cost do not count ...
const double kBatchSeconds = 0.002;
// ... and each kind gets about this long in batches; their median is
// reported.
const double kSortSeconds = 0.5;
// The goal: the default sort at most this times the faster probe.
const double kGoal = 1.05;

const char *const kKindNames[kCallKinds] = {"default", "indexed", "reference", "presort"};

bool sortBy(CallKind kind, const Workload &w, FrontTable *table, int32_t **order) {
    SortOutcome outcome = kind == CALL_DEFAULT
                              ? sortFronts(w.values.data(), w.rows, w.columns, table, order)
                              : sortFrontsWith(kind == CALL_INDEXED ? PROBE_FAST : PROBE_REFERENCE, w.values.data(),
                                               w.rows, w.columns, table, order);
    return outcome == SORT_DONE;
}

bool callOnce(CallKind kind, const Workload &w) {
    if (kind == CALL_PRESORT) {
        int32_t *order = presortOf(w);
        calvorinReleaseMemory(order);
        return order != nullptr;
    }
    FrontTable table = {};
    int32_t *order = nullptr;
    if (!sortBy(kind, w, &table, &order)) return false;
    releaseSortResult(&table, order);
    return true;
}

// Seconds per call over a batch of calls, after one untimed call: the first
// call after another kind finds the caches and the allocator's free memory
// shaped by that kind.
double timeBatch(CallKind kind, const Workload &w, int calls, bool *ok) {
    *ok = callOnce(kind, w) && *ok;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) *ok = callOnce(kind, w) && *ok;
    return secondsSince(start) / calls;
}

// The fronts and count that one sort finds, to hold the others against.
struct Outcome {
    std::vector<std::vector<int32_t>> fronts;
    ComparisonCount count = 0;
    bool operator==(const Outcome &o) const { return fronts == o.fronts && count == o.count; }
};

bool outcomeOf(CallKind kind, const Workload &w, Outcome *out) {
    FrontTable table = {};
    int32_t *order = nullptr;
    if (!sortBy(kind, w, &table, &order)) return false;
    out->fronts = frontsOf(table);
    out->count = table.comparisonCount;
    releaseSortResult(&table, order);
    return true;
}

}  // namespace

int32_t *presortOf(const Workload &w) {
    f = w.values.data();
    N = w.rows;
    M = w.columns;
    return presort();
}

std::vector<std::vector<int32_t>> frontsOf(const FrontTable &table) {
    std::vector<std::vector<int32_t>> fronts;
    for (int32_t k = 0; k < table.frontCount; ++k)
        fronts.emplace_back(table.fronts[k], table.fronts[k] + table.frontSize[k]);
    return fronts;
}

CallTimes timeCalls(const Workload &w) {
    CallTimes times;
    Outcome first[CALL_PRESORT];
    for (int k = 0; k < CALL_PRESORT; ++k) {
        if (!outcomeOf((CallKind)k, w, &first[k])) times.failure = std::string(kKindNames[k]) + " failed";
    }
    if (times.failure.empty() && !(first[CALL_INDEXED] == first[CALL_REFERENCE])) times.failure = "the probes disagree";
    if (times.failure.empty() && !(first[CALL_DEFAULT] == first[CALL_REFERENCE])) times.failure = "default disagrees";
    if (!times.failure.empty()) return times;
    times.fronts = first[CALL_DEFAULT].fronts.size();

    // A batch as long as kBatchSeconds for the slowest kind, measured once.
    bool ok = true;
    double slowest = 0;
    for (int k = 0; k < kCallKinds; ++k) slowest = std::max(slowest, timeBatch((CallKind)k, w, 3, &ok));
    int calls = std::max(1, (int)(kBatchSeconds / slowest));
    int batches = std::max(30, (int)(kSortSeconds / (slowest * calls)));
    // The turns in a fresh random order each round: a call runs measurably
    // faster or slower after one kind than after another (the heap and the
    // caches as that kind left them, an untimed call notwithstanding), and
    // identical sorts under a fixed rotation came out up to a fifth apart.
    std::vector<double> perCall[kCallKinds];
    std::mt19937 random(20240601);
    int turn[kCallKinds] = {CALL_DEFAULT, CALL_INDEXED, CALL_REFERENCE, CALL_PRESORT};
    for (int b = 0; b < batches; ++b) {
        std::shuffle(turn, turn + kCallKinds, random);
        for (int k : turn) perCall[k].push_back(timeBatch((CallKind)k, w, calls, &ok));
    }
    if (!ok) times.failure = "a sort failed";
    for (int k = 0; k < kCallKinds; ++k) times.seconds[k] = median(perCall[k]);
    times.calls = (long)calls * batches;
    return times;
}

namespace {

std::string micro(double seconds) {
    char text[32];
    double v = seconds * 1e6;
    std::snprintf(text, sizeof text, v < 10 ? "%.2f" : v < 100 ? "%.1f" : "%.0f", v);
    return text;
}

}  // namespace

bool printCallTable(const std::vector<int32_t> &objectives, const std::vector<int32_t> &rows) {
    std::printf("\nOne call on uniform populations, the sizes optimisers sort: median µs per call over batches of "
                "calls that together take at least %g ms, each after one untimed call, the kinds taking turns batch "
                "by batch in a random order. default is sortFronts; indexed and reference are sortFrontsWith(PROBE_FAST) and "
                "(PROBE_REFERENCE); presort is the core's presort() alone.\n\n",
                kBatchSeconds * 1e3);
    std::printf("| M | N | fronts | calls timed | default µs | indexed µs | reference µs | default ÷ faster probe | "
                "presort µs | default ÷ presort |\n"
                "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    bool allRan = true;
    int met = 0, cells = 0;
    double worst = 0;
    std::string worstAt;
    for (int32_t m : objectives.empty() ? kObjectives : objectives) {
        for (int32_t n : rows.empty() ? kRows : rows) {
            CallTimes t = timeCalls(makeWorkload(Shape::Uniform, n, m));
            if (!t.failure.empty()) {
                std::printf("| %d | %d | failed (%s) | | | | | | | |\n", m, n, t.failure.c_str());
                allRan = false;
                continue;
            }
            const double *s = t.seconds;
            double x = s[CALL_DEFAULT] / std::min(s[CALL_INDEXED], s[CALL_REFERENCE]);
            ++cells;
            if (x <= kGoal) ++met;
            if (x > worst) {
                worst = x;
                worstAt = "M=" + std::to_string(m) + " N=" + std::to_string(n);
            }
            std::printf("| %d | %d | %zu | %ld | %s | %s | %s | %.3f | %s | %.3g |\n", m, n, t.fronts, t.calls,
                        micro(s[CALL_DEFAULT]).c_str(), micro(s[CALL_INDEXED]).c_str(),
                        micro(s[CALL_REFERENCE]).c_str(), x, micro(s[CALL_PRESORT]).c_str(),
                        s[CALL_DEFAULT] / s[CALL_PRESORT]);
            std::fflush(stdout);
        }
    }
    std::printf("\nDefault at most %.2f× the faster probe: %d of %d sizes (worst %.3f× at %s).\n", kGoal, met, cells,
                worst, worstAt.c_str());
    return allRan;
}
