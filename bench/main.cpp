// calvorin-bench: times sortFronts, the presort and the reference probe on
// deterministic workloads, measures the sort's peak memory, times the peers
// (pagmo, DEAP) on the same data and checks that everyone finds the same
// fronts. Prints a Markdown table and how the results stand against our goals.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "calvorin.h"
#include "child.h"
#include "internal.h"
#include "peers.h"
#include "timing.h"
#include "workload.h"

namespace {

enum Sorter { OURS, REFERENCE, PAGMO, DEAP_ND, DEAP_LOG, SORTERS };
const int kPeers[] = {PAGMO, DEAP_ND, DEAP_LOG};
const char *const kPeerNames[] = {"pagmo", "deap-nd", "deap-log"};

struct Options {
    bool quick = false;
    std::vector<Shape> shapes = allShapes();
    std::vector<int32_t> ms, ns;  // empty: the defaults of the mode
    bool peer[3] = {true, true, true};
    int runs = 0;                 // 0: the mode's default
    double budget = 60;           // seconds one run may be expected to take
    double peerMemoryGiB = 6;
    int64_t referenceMaxN = 0;    // 0: no limit but the budget
    bool memory = true;
    bool requirePeers = false;
    std::string python = CALVORIN_BENCH_PYTHON;
    std::string deapScript = CALVORIN_BENCH_DEAP_SCRIPT;
};

const double kOnceAbove = 1.0;  // a first run longer than this is not repeated

void usage(FILE *out) {
    std::fprintf(out,
                 "usage: calvorin-bench [--quick] [options]\n"
                 "  --quick            N=1000, M in {2,3,5}, every shape: agreement checks for CI\n"
                 "  --shape LIST       uniform,layered,chain,front,nan-one,nan-sparse (default: all)\n"
                 "  --m LIST           objectives (default 2,3,5,10; the single front adds 4)\n"
                 "  --n LIST           rows, e.g. 1e3,1e4 (default 1e3,1e4,1e5, and 1e6 for M <= 3\n"
                 "                     and for every M of uniform)\n"
                 "  --runs R           timed runs per sort, median reported (default 5, quick 3)\n"
                 "  --budget S         skip a sort expected to take longer than S s (default 60);\n"
                 "                     peers are killed after 1.5 S\n"
                 "  --peer-memory G    memory a peer may use, GiB (default 6)\n"
                 "  --peers LIST       pagmo,deap-nd,deap-log (default: all)\n"
                 "  --no-peers         time our sort only\n"
                 "  --reference-max-n N  skip the reference probe above N rows\n"
                 "  --no-memory        do not measure peak memory\n"
                 "  --require-peers    fail when a peer cannot be run at all\n"
                 "  --python PATH      interpreter that has DEAP (default %s)\n"
                 "  --deap-script PATH (default %s)\n"
                 "Exit status 1 when a peer or the reference probe disagrees with our sort.\n",
                 CALVORIN_BENCH_PYTHON, CALVORIN_BENCH_DEAP_SCRIPT);
}

std::vector<std::string> split(const std::string &text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Accepts 1000, 1e3 and 10^3.
bool parseCount(const std::string &text, int64_t *out) {
    double value;
    char *end = nullptr;
    size_t caret = text.find('^');
    if (caret != std::string::npos) {
        double base = std::strtod(text.substr(0, caret).c_str(), &end);
        double power = std::strtod(text.c_str() + caret + 1, &end);
        value = std::pow(base, power);
    } else {
        value = std::strtod(text.c_str(), &end);
    }
    if (end == nullptr || *end != '\0' || !(value >= 1) || value > 2147483647.0 || value != std::floor(value))
        return false;
    *out = (int64_t)value;
    return true;
}

bool parseOptions(int argc, char **argv, Options *o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string *value) {
            if (i + 1 >= argc) return false;
            *value = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--quick") {
            o->quick = true;
        } else if (a == "--shape" && next(&v)) {
            o->shapes.clear();
            for (const std::string &s : split(v)) {
                Shape shape;
                if (!parseShape(s, &shape)) return false;
                o->shapes.push_back(shape);
            }
        } else if ((a == "--m" || a == "--n") && next(&v)) {
            std::vector<int32_t> &list = a == "--m" ? o->ms : o->ns;
            list.clear();
            for (const std::string &s : split(v)) {
                int64_t count;
                if (!parseCount(s, &count)) return false;
                list.push_back((int32_t)count);
            }
        } else if (a == "--runs" && next(&v)) {
            o->runs = std::atoi(v.c_str());
            if (o->runs < 1) return false;
        } else if (a == "--budget" && next(&v)) {
            o->budget = std::atof(v.c_str());
            if (!(o->budget > 0)) return false;
        } else if (a == "--peer-memory" && next(&v)) {
            o->peerMemoryGiB = std::atof(v.c_str());
            if (!(o->peerMemoryGiB > 0)) return false;
        } else if (a == "--peers" && next(&v)) {
            for (bool &p : o->peer) p = false;
            for (const std::string &s : split(v)) {
                bool known = false;
                for (int p = 0; p < 3; ++p) {
                    if (s == kPeerNames[p]) o->peer[p] = known = true;
                }
                if (!known) return false;
            }
        } else if (a == "--no-peers") {
            for (bool &p : o->peer) p = false;
        } else if (a == "--reference-max-n" && next(&v)) {
            if (!parseCount(v, &o->referenceMaxN)) return false;
        } else if (a == "--no-memory") {
            o->memory = false;
        } else if (a == "--require-peers") {
            o->requirePeers = true;
        } else if (a == "--python" && next(&v)) {
            o->python = v;
        } else if (a == "--deap-script" && next(&v)) {
            o->deapScript = v;
        } else {
            return false;
        }
    }
    if (o->runs == 0) o->runs = o->quick ? 3 : 5;
    return true;
}

struct Case {
    Shape shape;
    int32_t m, n;
};

std::vector<Case> casesOf(const Options &o) {
    std::vector<Case> cases;
    for (Shape shape : o.shapes) {
        std::vector<int32_t> ms = o.ms;
        if (ms.empty()) {
            if (o.quick) {
                ms = {2, 3, 5};
            } else if (shape == Shape::SingleFront) {
                ms = {2, 3, 4, 5, 10};
            } else {
                ms = {2, 3, 5, 10};
            }
        }
        for (int32_t m : ms) {
            std::vector<int32_t> ns = o.ns;
            if (ns.empty()) {
                if (o.quick) {
                    ns = {1000};
                } else {
                    ns = {1000, 10000, 100000};
                    if (m <= 3 || shape == Shape::Uniform) ns.push_back(1000000);
                }
            }
            for (int32_t n : ns) cases.push_back({shape, m, n});
        }
    }
    return cases;
}

// ---- our sort -------------------------------------------------------------

struct SortRun {
    bool ok = false;
    double seconds = 0;  // median
    int runs = 0;
    std::vector<std::vector<int32_t>> fronts;  // in placement order
    uint64_t comparisonCount = 0;
};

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
double timePresort(const Workload &w, int runs) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        f = w.values.data();
        N = w.rows;
        M = w.columns;
        auto start = std::chrono::steady_clock::now();
        int32_t *order = presort();
        seconds.push_back(secondsSince(start));
        if (order == nullptr) return -1;
        releaseMemory(order);
        if (seconds[0] > kOnceAbove) break;
    }
    return median(seconds);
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

// ---- budgets --------------------------------------------------------------

// What an earlier, smaller run of the same sorter on the same shape and M
// showed; larger runs are extrapolated from it.
struct Point {
    int32_t n;
    bool ran;
    double seconds, bytes, base;
};

struct Plan {
    bool run = true;
    std::string reason;
};

class Budget {
  public:
    Budget(double seconds, double memoryBytes) : seconds_(seconds), memoryBytes_(memoryBytes) {}

    Plan plan(int sorter, const Case &c) const {
        Plan p;
        // Our sort is always timed at the sizes the goals name.
        if (sorter == OURS && c.n <= 100000) return p;
        auto it = history_.find(key(sorter, c));
        if (it == history_.end() || it->second.empty()) return p;
        const std::vector<Point> &points = it->second;
        const Point &last = points.back();
        if (!last.ran) {
            p.run = false;
            p.reason = "over budget at N=" + std::to_string(last.n);
            return p;
        }
        if (c.n <= last.n) return p;
        double ratio = (double)c.n / last.n;
        // pagmo and DEAP's plain sort compare every pair whatever the data.
        double exponent = 2;
        bool quadratic = sorter == PAGMO || sorter == DEAP_ND;
        if (!quadratic && points.size() >= 2) {
            const Point &before = points[points.size() - 2];
            if (before.ran && before.seconds >= 0.005 && last.seconds >= 0.005 && last.n > before.n)
                exponent = std::log(last.seconds / before.seconds) / std::log((double)last.n / before.n);
            exponent = std::min(2.0, std::max(1.0, exponent));
        }
        double seconds = last.seconds * std::pow(ratio, exponent);
        double bytes = 0;
        if (sorter == PAGMO) {
            // Lists of dominated points grow with the dominating pairs; the
            // slack covers vector growth and the points themselves.
            bytes = 2 * last.bytes * ratio * ratio + (double)c.n * (c.m * 8 + 128);
        } else if (sorter == DEAP_ND) {
            bytes = last.bytes * ratio * ratio + last.base * ratio;
        } else if (sorter == DEAP_LOG) {
            bytes = (last.bytes + last.base) * ratio;
        }
        char text[64];
        if (seconds > seconds_) {
            std::snprintf(text, sizeof text, "est. %.0f s", seconds);
            p.run = false;
            p.reason = text;
        } else if (memoryBytes_ > 0 && bytes > memoryBytes_) {
            std::snprintf(text, sizeof text, "est. %.1f GiB", bytes / (1 << 30));
            p.run = false;
            p.reason = text;
        }
        return p;
    }

    void record(int sorter, const Case &c, const Point &point) { history_[key(sorter, c)].push_back(point); }

  private:
    static std::tuple<int, int, int> key(int sorter, const Case &c) { return {(int)c.shape, c.m, sorter}; }

    double seconds_;
    double memoryBytes_;
    std::map<std::tuple<int, int, int>, std::vector<Point>> history_;
};

// ---- one row of the table -------------------------------------------------

struct Row {
    Case c;
    bool oursRan = false;
    std::string oursReason;
    SortRun ours;
    double presortSeconds = 0;
    bool referenceRan = false;
    std::string referenceReason;
    double referenceSeconds = 0;
    std::string referenceDisagreement;
    bool memoryRan = false;
    std::string memoryReason;
    long peakKiB = 0, baselineKiB = 0;
    bool peerWanted[3] = {false, false, false};
    PeerOutcome peer[3];
};

std::string countText(int64_t n) {
    int64_t p = 1;
    for (int e = 0; e <= 9; ++e, p *= 10) {
        if (p == n && e >= 3) return "10^" + std::to_string(e);
    }
    return std::to_string(n);
}

std::string ms(double seconds) {
    char text[32];
    double v = seconds * 1000;
    std::snprintf(text, sizeof text, v < 10 ? "%.3f" : v < 100 ? "%.2f" : v < 1000 ? "%.1f" : "%.0f", v);
    return text;
}

std::string ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 0.01 ? "%.2g" : "%.3g", value);
    return text;
}

std::string mib(double kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", kib / 1024);
    return text;
}

std::string peerTime(const PeerOutcome &p) {
    if (p.state == PeerOutcome::Ran) return ms(p.seconds);
    return (p.state == PeerOutcome::Skipped ? "skipped (" : "failed (") + p.reason + ")";
}

bool rowAgrees(const Row &r, std::string *what) {
    std::string out;
    if (!r.referenceDisagreement.empty()) out += "reference: " + r.referenceDisagreement;
    for (int p = 0; p < 3; ++p) {
        if (r.peer[p].state == PeerOutcome::Ran && !r.peer[p].disagreement.empty())
            out += std::string(out.empty() ? "" : "; ") + kPeerNames[p] + ": " + r.peer[p].disagreement;
    }
    *what = out;
    return out.empty();
}

void printProgress(const Row &r) {
    std::fprintf(stderr, "# %s M=%d N=%d: ", shapeName(r.c.shape).c_str(), r.c.m, r.c.n);
    if (!r.oursRan) {
        std::fprintf(stderr, "ours skipped (%s)\n", r.oursReason.c_str());
        return;
    }
    std::fprintf(stderr, "ours %s ms x%d, %zu fronts, count %llu", ms(r.ours.seconds).c_str(), r.ours.runs,
                 r.ours.fronts.size(), (unsigned long long)r.ours.comparisonCount);
    std::fprintf(stderr, ", reference %s", r.referenceRan ? (ms(r.referenceSeconds) + " ms").c_str()
                                                        : ("skipped (" + r.referenceReason + ")").c_str());
    if (r.memoryRan) std::fprintf(stderr, ", peak %s MiB", mib((double)r.peakKiB).c_str());
    for (int p = 0; p < 3; ++p) {
        if (!r.peerWanted[p]) continue;
        std::fprintf(stderr, ", %s %s", kPeerNames[p], peerTime(r.peer[p]).c_str());
        if (r.peer[p].state == PeerOutcome::Ran) std::fprintf(stderr, " ms x%d", r.peer[p].runs);
    }
    std::string what;
    if (!rowAgrees(r, &what)) std::fprintf(stderr, " DISAGREE: %s", what.c_str());
    std::fprintf(stderr, "\n");
}

// ---- the machine ----------------------------------------------------------

std::string cpuModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 10, "model name") == 0) {
            size_t colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return "unknown CPU";
}

// Other work on the machine skews the times; the one-minute load says how much.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string first;
    in >> first;
    return first.empty() ? "unknown" : first;
}

std::string compilerText() {
#if defined(__clang__)
    return std::string("Clang ") + __clang_version__;
#elif defined(__GNUC__)
    return std::string("GCC ") + __VERSION__;
#else
    return "unknown compiler";
#endif
}

std::string askDeapVersion(const std::string &python) {
    ChildResult child = runProgram(
        {python, "-c", "import deap, platform; print('DEAP', deap.__version__, 'on Python', platform.python_version())"},
        60, 0);
    std::string text = child.output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return child.status == ChildResult::Exited && child.exitCode == 0 ? text : "";
}

bool sameFile(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// ---- the report -----------------------------------------------------------

const Row *findRow(const std::vector<Row> &rows, Shape shape, int32_t m, int32_t n) {
    for (const Row &r : rows) {
        if (r.c.shape == shape && r.c.m == m && r.c.n == n) return &r;
    }
    return nullptr;
}

void printTableHeader(const Options &o) {
    std::printf("| workload | M | N | fronts | comparisonCount | ours ms | ns/cmp | presort ms | reference ms | "
                "reference ÷ ours |");
    const char *titles[3] = {"pagmo ms | ours/pagmo", "DEAP sortNondominated ms | ours/DEAP nd",
                             "DEAP sortLogNondominated ms | ours/DEAP log"};
    for (int p = 0; p < 3; ++p) {
        if (o.peer[p]) std::printf(" %s |", titles[p]);
    }
    if (o.memory) std::printf(" peak RSS MiB | sort's own MiB |");
    std::printf(" agree |\n|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|");
    for (int p = 0; p < 3; ++p) {
        if (o.peer[p]) std::printf("--:|--:|");
    }
    if (o.memory) std::printf("--:|--:|");
    std::printf("---|\n");
}

// Rows are printed as they are measured, so a long run shows its progress.
void printTableRow(const Row &r, const Options &o) {
    std::printf("| %s | %d | %s |", shapeTitle(r.c.shape).c_str(), r.c.m, countText(r.c.n).c_str());
    if (!r.oursRan) {
        std::printf(" | | skipped (%s) | | | | |", r.oursReason.c_str());
        for (int p = 0; p < 3; ++p) {
            if (o.peer[p]) std::printf(" | |");
        }
        if (o.memory) std::printf(" | |");
        std::printf(" |\n");
        std::fflush(stdout);
        return;
    }
    double nsPerComparison =
        r.ours.comparisonCount ? r.ours.seconds * 1e9 / (double)r.ours.comparisonCount : 0;
    std::printf(" %zu | %llu | %s | %s | %s |", r.ours.fronts.size(), (unsigned long long)r.ours.comparisonCount,
                ms(r.ours.seconds).c_str(), r.ours.comparisonCount ? ratio(nsPerComparison).c_str() : "",
                ms(r.presortSeconds).c_str());
    if (r.referenceRan) {
        std::printf(" %s | %s× |", ms(r.referenceSeconds).c_str(),
                    ratio(r.referenceSeconds / r.ours.seconds).c_str());
    } else {
        std::printf(" skipped (%s) | |", r.referenceReason.c_str());
    }
    for (int p = 0; p < 3; ++p) {
        if (!o.peer[p]) continue;
        const PeerOutcome &peer = r.peer[p];
        std::printf(" %s | %s |", peerTime(peer).c_str(),
                    peer.state == PeerOutcome::Ran ? ratio(r.ours.seconds / peer.seconds).c_str() : "");
    }
    if (o.memory) {
        if (r.memoryRan) {
            std::printf(" %s | %s |", mib((double)r.peakKiB).c_str(),
                        mib((double)(r.peakKiB - r.baselineKiB)).c_str());
        } else {
            std::printf(" %s | |", r.memoryReason.c_str());
        }
    }
    std::string what;
    std::printf(" %s |\n", rowAgrees(r, &what) ? "yes" : ("NO: " + what).c_str());
    std::fflush(stdout);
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
            std::printf("- %s: not measured in this run\n", what);
            continue;
        }
        double x = withNaN->ours.seconds / without->ours.seconds;
        std::printf("- %s: %s× (%s)\n", what, ratio(x).c_str(), x <= 1.5 ? "met" : "NOT met");
    }
    const char *what = "uniform, NaN in 1 row of 100, N=10^5 M=3, ours at least 10× faster than the reference probe";
    const Row *sparse = findRow(rows, Shape::NaNSparse, 3, 100000);
    if (sparse == nullptr || !sparse->oursRan || !sparse->referenceRan) {
        std::printf("- %s: not measured in this run\n", what);
        return;
    }
    double x = sparse->referenceSeconds / sparse->ours.seconds;
    std::printf("- %s: %s× (%s)\n", what, ratio(x).c_str(), x >= 10 ? "met" : "NOT met");
}

void printTargets(const std::vector<Row> &rows, const Options &o) {
    std::printf("\nTargets:\n");
    auto missing = [](const char *what) { std::printf("- %s: not measured in this run\n", what); };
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
        std::printf("- %s: %s× (%s)\n", what, ratio(x).c_str(), x >= s.goal ? "met" : "NOT met");
    }
    printNaNTargets(rows);
    const Row *front = findRow(rows, Shape::SingleFront, 4, 100000);
    if (front == nullptr || !front->oursRan) {
        missing("single front (r, -r, 0, 0), N=10^5 M=4, under 0.1 s with comparisonCount 4999950000");
    } else {
        std::printf("- single front (r, -r, 0, 0), N=10^5 M=4, under 0.1 s: %s s (%s); comparisonCount %llu "
                    "(%s 4999950000)\n",
                    ratio(front->ours.seconds).c_str(), front->ours.seconds < 0.1 ? "met" : "NOT met",
                    (unsigned long long)front->ours.comparisonCount,
                    front->ours.comparisonCount == 4999950000ull ? "equals" : "DIFFERS from");
    }
    std::printf("- Calvorin(P) at most 0.75× sortrows(P), uniform N=10^6 M=2: measured by "
                "bench/octave_sortrows.m\n");
    // A peer over its budget would have taken longer than the budget; it
    // counts as slower than ours only when ours stayed under that.
    int met = 0, compared = 0, overBudget = 0, notRun = 0;
    double oursWorst = 0;
    std::string slower;
    for (const Row &r : rows) {
        if ((r.c.n != 10000 && r.c.n != 100000) || holdsNaN(r.c.shape)) continue;
        for (int p = 0; p < 3; ++p) {
            if (!o.peer[p]) continue;
            const PeerOutcome &peer = r.peer[p];
            if (!r.oursRan || (peer.state != PeerOutcome::Ran && !peer.overBudget)) {
                ++notRun;
                continue;
            }
            if (peer.state != PeerOutcome::Ran) {
                ++overBudget;
                oursWorst = std::max(oursWorst, r.ours.seconds);
                continue;
            }
            ++compared;
            if (r.ours.seconds < peer.seconds) {
                ++met;
            } else {
                slower += std::string(slower.empty() ? "" : ", ") + kPeerNames[p] + " on " + shapeName(r.c.shape) +
                          " M=" + std::to_string(r.c.m) + " N=" + countText(r.c.n);
            }
        }
    }
    if (compared + overBudget == 0) {
        missing("every N=10^4 and 10^5 workload faster than every peer");
    } else {
        bool allMet = met == compared && oursWorst < o.budget;
        std::printf("- every N=10^4 and 10^5 workload faster than every peer: %s. Faster in %d of %d timed "
                    "comparisons%s%s; %d more where the peer was over its budget (%g s, %g GiB) and ours took at most "
                    "%s s; %d not run.\n",
                    allMet ? "met" : "NOT met", met, compared, slower.empty() ? "" : "; slower: ", slower.c_str(),
                    overBudget, o.budget, o.peerMemoryGiB, ratio(oursWorst).c_str(), notRun);
    }
    const Row *chain = findRow(rows, Shape::Chain, 2, 100000);
    if (chain == nullptr || !chain->memoryRan) {
        missing("chain N=10^5 M=2, peak RSS under 64 MB");
    } else {
        double peakMB = (double)chain->peakKiB * 1024 / 1e6;
        std::printf("- chain N=10^5 M=2, peak RSS under 64 MB: %.1f MB for the whole sorting process, %.1f MB of it "
                    "the sort's own (%s)\n",
                    peakMB, (double)(chain->peakKiB - chain->baselineKiB) * 1024 / 1e6,
                    peakMB < 64 ? "met" : "NOT met");
    }
}

}  // namespace

int main(int argc, char **argv) {
    Options o;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    if (!parseOptions(argc, argv, &o)) {
        usage(stderr);
        return 2;
    }

    namespace fs = std::filesystem;
    fs::path scratch = fs::temp_directory_path() / ("calvorin-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string workloadFile = (scratch / "workload.bin").string();
    const std::string resultFile = (scratch / "deap.json").string();

    // The memory probe is built next to this program.
    const std::string memoryProbe = (fs::read_symlink("/proc/self/exe").parent_path() / "calvorin-bench-memory").string();
    const double peerMemory = o.peerMemoryGiB * (double)(1ull << 30);
    Budget budget(o.budget, peerMemory);
    // Quick mode checks the peers' answers; one run each is enough for that.
    PeerBudget peerBudget{o.quick ? 1 : o.runs, kOnceAbove, 1.5 * o.budget, (size_t)peerMemory};
    std::string deapVersion = o.peer[1] || o.peer[2] ? askDeapVersion(o.python) : "";
    bool failed = false;
    auto start = std::chrono::steady_clock::now();
    std::vector<Row> rows;

    std::printf("Machine: %s, %u cores, load average %s at the start; %s, %s build; pagmo %s; %s\n",
                cpuModel().c_str(), std::thread::hardware_concurrency(), loadAverage().c_str(), compilerText().c_str(),
                CALVORIN_BENCH_BUILD_TYPE, havePagmo() ? pagmoVersion().c_str() : "not built",
                deapVersion.empty() ? "DEAP not found" : deapVersion.c_str());
    std::printf(
        "- Times: median of %d runs (peers: %d), or the one run when the first takes over %g s. Ours is sortFronts "
        "(fast probe), the reference is sortFrontsWith(PROBE_REFERENCE), the presort is the core's presort() alone. "
        "ours/peer below 1 means ours is faster; peers are timed on the sort call alone, not on building their "
        "input.\n"
        "- Peak RSS: the high-water resident set (VmHWM) of a small fresh process that builds the workload and sorts "
        "it once; the sort's own is that minus the same process's high-water mark just before sorting.\n"
        "- Budgets: our sort always runs up to N=10^5. Otherwise a sort is skipped when extrapolating from the "
        "next smaller N of the same workload says one run would take over %g s (or a peer over %g GiB); a peer "
        "is killed after %g s.\n\n",
        o.runs, peerBudget.runs, kOnceAbove, o.budget, o.peerMemoryGiB, peerBudget.timeout);
    printTableHeader(o);
    std::fflush(stdout);
    // With both streams in one file the rows alone show the progress.
    const bool progress = !sameFile(STDOUT_FILENO, STDERR_FILENO);
    auto report = [&](const Row &r) {
        rows.push_back(r);
        printTableRow(r, o);
        if (progress) printProgress(r);
    };

    for (const Case &c : casesOf(o)) {
        Row r;
        r.c = c;
        Workload w = makeWorkload(c.shape, c.n, c.m);

        Plan plan = budget.plan(OURS, c);
        if (!plan.run) {
            r.oursReason = plan.reason;
            budget.record(OURS, c, {c.n, false, 0, 0, 0});
            report(r);
            continue;
        }
        r.ours = timeSort(PROBE_FAST, w, o.runs);
        if (!r.ours.ok) {
            r.oursReason = "allocation failed";
            failed = true;
            budget.record(OURS, c, {c.n, false, 0, 0, 0});
            report(r);
            continue;
        }
        r.oursRan = true;
        budget.record(OURS, c, {c.n, true, r.ours.seconds, 0, 0});
        r.presortSeconds = timePresort(w, o.runs);

        plan = budget.plan(REFERENCE, c);
        if (o.referenceMaxN > 0 && c.n > o.referenceMaxN) plan = {false, "N above --reference-max-n"};
        if (plan.run) {
            SortRun reference = timeSort(PROBE_REFERENCE, w, o.runs);
            if (reference.ok) {
                r.referenceRan = true;
                r.referenceSeconds = reference.seconds;
                r.referenceDisagreement = compareExact(r.ours, reference);
            } else {
                r.referenceReason = "allocation failed";
                failed = true;
            }
            budget.record(REFERENCE, c, {c.n, reference.ok, reference.seconds, 0, 0});
        } else {
            r.referenceReason = plan.reason;
            budget.record(REFERENCE, c, {c.n, false, 0, 0, 0});
        }

        if (o.memory) {
            ChildResult child = runProgram({memoryProbe, shapeName(c.shape), std::to_string(c.m), std::to_string(c.n)},
                                           20 * o.budget + 60, 0);
            long baseline = 0, peak = 0;
            int ok = 0;
            if (child.status == ChildResult::Exited && child.exitCode == 0 &&
                std::sscanf(child.output.c_str(), "baseline=%ld\npeak=%ld\nok=%d", &baseline, &peak, &ok) == 3 &&
                ok == 1) {
                r.memoryRan = true;
                r.peakKiB = peak;
                r.baselineKiB = baseline;
            } else {
                r.memoryReason = "failed";
            }
        }

        FrontSets sets = r.ours.fronts;
        for (auto &front : sets) std::sort(front.begin(), front.end());
        bool fileWritten = false;
        for (int p = 0; p < 3; ++p) {
            if (!o.peer[p]) continue;
            // The peers have their own rule for NaN, so their fronts cannot
            // be held against ours there.
            if (holdsNaN(c.shape)) {
                r.peer[p].reason = "NaN: other rule";
                continue;
            }
            r.peerWanted[p] = true;
            int sorter = kPeers[p];
            Plan peerPlan = budget.plan(sorter, c);
            PeerOutcome &out = r.peer[p];
            if (!peerPlan.run) {
                out.reason = peerPlan.reason;
                out.overBudget = true;
                budget.record(sorter, c, {c.n, false, 0, 0, 0});
                continue;
            }
            if (sorter == PAGMO) {
                out = runPagmo(w, sets, peerBudget);
            } else {
                if (!fileWritten && !writeWorkloadFile(w, workloadFile)) {
                    out.state = PeerOutcome::Failed;
                    out.reason = "cannot write the workload file";
                    continue;
                }
                fileWritten = true;
                out = runDeap(sorter == DEAP_ND ? "nd" : "log", o.python, o.deapScript, workloadFile, resultFile, sets,
                              peerBudget, &deapVersion);
            }
            budget.record(sorter, c,
                          {c.n, out.state == PeerOutcome::Ran, out.seconds, out.memoryBytes, out.baseBytes});
            if (out.state == PeerOutcome::Failed && !out.overBudget && o.requirePeers) failed = true;
        }
        std::string what;
        if (!rowAgrees(r, &what)) failed = true;
        report(r);
    }
    fs::remove_all(scratch);

    printTargets(rows, o);
    std::printf("\nTotal time %.0f s. %s\n", secondsSince(start),
                failed ? "FAILED: see the disagreements or failures above." : "All results agree.");
    return failed ? 1 : 0;
}
