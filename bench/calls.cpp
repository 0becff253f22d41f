#include "calls.h"

#include <chrono>
#include <cstdio>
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
// ... and each sort gets about this long in batches; their median is
// reported.
const double kSortSeconds = 0.5;
// The goal: the default sort at most this times the faster probe.
const double kGoal = 1.05;

enum Sorter { Default, Indexed, Reference, kSorters };
const char *const kSorterNames[kSorters] = {"default", "indexed", "reference"};

bool sortBy(Sorter s, const Workload &w, FrontTable *table, int32_t **order) {
    SortOutcome outcome = s == Default ? sortFronts(w.values.data(), w.rows, w.columns, table, order)
                                       : sortFrontsWith(s == Indexed ? PROBE_FAST : PROBE_REFERENCE, w.values.data(),
                                                        w.rows, w.columns, table, order);
    return outcome == SORT_DONE;
}

bool callOnce(Sorter s, const Workload &w, FrontTable *table) {
    int32_t *order = nullptr;
    if (!sortBy(s, w, table, &order)) return false;
    releaseSortResult(table, order);
    return true;
}

// Seconds per call over a batch of calls.
double timeBatch(Sorter s, const Workload &w, int calls, bool *ok) {
    FrontTable table = {};
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) *ok = callOnce(s, w, &table) && *ok;
    return secondsSince(start) / calls;
}

// The fronts and count that one sort finds, to hold the others against.
struct Outcome {
    std::vector<std::vector<int32_t>> fronts;
    ComparisonCount count = 0;
    bool operator==(const Outcome &o) const { return fronts == o.fronts && count == o.count; }
};

bool outcomeOf(Sorter s, const Workload &w, Outcome *out) {
    FrontTable table = {};
    int32_t *order = nullptr;
    if (!sortBy(s, w, &table, &order)) return false;
    for (int32_t k = 0; k < table.frontCount; ++k)
        out->fronts.emplace_back(table.fronts[k], table.fronts[k] + table.frontSize[k]);
    out->count = table.comparisonCount;
    releaseSortResult(&table, order);
    return true;
}

struct Cell {
    double seconds[kSorters] = {};  // median per call
    long calls = 0;                 // timed calls of each sort
    size_t fronts = 0;
    std::string failure;            // empty when every sort ran and all agreed
};

Cell measure(const Workload &w) {
    Cell cell;
    Outcome first[kSorters];
    for (int s = 0; s < kSorters; ++s) {
        if (!outcomeOf((Sorter)s, w, &first[s])) cell.failure = std::string(kSorterNames[s]) + " failed";
    }
    if (cell.failure.empty() && !(first[Indexed] == first[Reference])) cell.failure = "the probes disagree";
    if (cell.failure.empty() && !(first[Default] == first[Reference])) cell.failure = "default disagrees";
    if (!cell.failure.empty()) return cell;
    cell.fronts = first[Default].fronts.size();

    // A batch as long as kBatchSeconds for the slowest sort, measured once.
    bool ok = true;
    double slowest = 0;
    for (int s = 0; s < kSorters; ++s) slowest = std::max(slowest, timeBatch((Sorter)s, w, 3, &ok));
    int calls = std::max(1, (int)(kBatchSeconds / slowest));
    int batches = std::max(30, (int)(kSortSeconds / (slowest * calls)));
    // The sorts take turns batch by batch, so that they see the same machine,
    // each one first in a third of the turns: the first batch after another
    // sort finds the caches holding that sort's data.
    std::vector<double> perCall[kSorters];
    for (int b = 0; b < batches; ++b) {
        for (int i = 0; i < kSorters; ++i) {
            int s = (b + i) % kSorters;
            perCall[s].push_back(timeBatch((Sorter)s, w, calls, &ok));
        }
    }
    if (!ok) cell.failure = "a sort failed";
    for (int s = 0; s < kSorters; ++s) cell.seconds[s] = median(perCall[s]);
    cell.calls = (long)calls * batches;
    return cell;
}

std::string micro(double seconds) {
    char text[32];
    double v = seconds * 1e6;
    std::snprintf(text, sizeof text, v < 10 ? "%.2f" : v < 100 ? "%.1f" : "%.0f", v);
    return text;
}

}  // namespace

bool printCallTable(const std::vector<int32_t> &objectives, const std::vector<int32_t> &rows) {
    std::printf("\nOne call on uniform populations, the sizes optimisers sort: median µs per call over batches of "
                "calls that together take at least %g ms, the sorts taking turns batch by batch. default is "
                "sortFronts; indexed and reference are sortFrontsWith(PROBE_FAST) and (PROBE_REFERENCE).\n\n",
                kBatchSeconds * 1e3);
    std::printf("| M | N | fronts | calls timed | default µs | indexed µs | reference µs | default ÷ faster probe |\n"
                "|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    bool allRan = true;
    int met = 0, cells = 0;
    double worst = 0;
    std::string worstAt;
    for (int32_t m : objectives.empty() ? kObjectives : objectives) {
        for (int32_t n : rows.empty() ? kRows : rows) {
            Workload w = makeWorkload(Shape::Uniform, n, m);
            Cell cell = measure(w);
            if (!cell.failure.empty()) {
                std::printf("| %d | %d | failed (%s) | | | | | |\n", m, n, cell.failure.c_str());
                allRan = false;
                continue;
            }
            double faster = std::min(cell.seconds[Indexed], cell.seconds[Reference]);
            double x = cell.seconds[Default] / faster;
            ++cells;
            if (x <= kGoal) ++met;
            if (x > worst) {
                worst = x;
                worstAt = "M=" + std::to_string(m) + " N=" + std::to_string(n);
            }
            std::printf("| %d | %d | %zu | %ld | %s | %s | %s | %.3f |\n", m, n, cell.fronts, cell.calls,
                        micro(cell.seconds[Default]).c_str(), micro(cell.seconds[Indexed]).c_str(),
                        micro(cell.seconds[Reference]).c_str(), x);
            std::fflush(stdout);
        }
    }
    std::printf("\nDefault at most %.2f× the faster probe: %d of %d sizes (worst %.3f× at %s).\n", kGoal, met, cells,
                worst, worstAt.c_str());
    return allRan;
}
