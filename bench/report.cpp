#include "report.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <thread>

#include "child.h"
#include "peers.h"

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
    // Three figures at least, down to the hundreds of rows that take microseconds.
    std::snprintf(text, sizeof text,
                  v < 0.1 ? "%.5f" : v < 10 ? "%.3f" : v < 100 ? "%.2f" : v < 1000 ? "%.1f" : "%.0f", v);
    return text;
}

std::string ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 0.01 ? "%.2g" : "%.3g", value);
    return text;
}

std::string presortText(const std::optional<double> &seconds) { return seconds ? ms(*seconds) : "failed"; }

namespace {

std::string mib(double kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", kib / 1024);
    return text;
}

std::string peerTime(const PeerOutcome &p) {
    if (p.state == PeerOutcome::Ran) return ms(p.seconds);
    return (p.state == PeerOutcome::Skipped ? "skipped (" : "failed (") + p.reason + ")";
}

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

// The cells of a row whose sort did not run: every one empty.
void printEmptyCells(const Options &o, bool memory) {
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (o.peer[p]) std::printf(" | |");
    }
    if (memory) std::printf(" | |");
    std::printf(" |\n");
}

std::string workloadTitle(const Case &c) {
    if (c.shape != Shape::Optimiser) return shapeTitle(c.shape);
    std::string problem = problemOf(c.m);
    for (char &ch : problem) ch = (char)toupper((unsigned char)ch);
    return "NSGA-II on " + problem + ", generation " + std::to_string(c.generation);
}

}  // namespace

bool rowAgrees(const Row &r, std::string *what) {
    std::string out;
    if (!r.referenceDisagreement.empty()) out += "reference: " + r.referenceDisagreement;
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (r.peer[p].state == PeerOutcome::Ran && !r.peer[p].disagreement.empty())
            out += std::string(out.empty() ? "" : "; ") + kPeers[p].name + ": " + r.peer[p].disagreement;
    }
    *what = out;
    return out.empty();
}

std::string notChecked(const Row &r) {
    std::string out;
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (r.peerWanted[p] && r.peer[p].state == PeerOutcome::Failed && !r.peer[p].outOfLimits)
            out += std::string(out.empty() ? "" : ", ") + kPeers[p].name;
    }
    return out;
}

void printPreamble(const Bench &bench) {
    const Options &o = bench.options;
    std::string versions, largestNs;
    for (size_t p = 0; p < kPeers.size(); ++p) {
        largestNs += std::string(p ? ", " : "") + kPeers[p].name + " " + countText(o.peerLargestN(p));
        if (!o.peer[p]) continue;
        std::vector<std::string> command = kPeers[p].command(bench.peerPrograms);
        std::string version = command.empty() ? "not built" : askVersion(command);
        versions += std::string("; ") + kPeers[p].name + ": " + (version.empty() ? "does not run" : version);
    }
    std::printf("Machine: %s, %u cores, load average %s at the start; %s, %s build%s\n", cpuModel().c_str(),
                std::thread::hardware_concurrency(), loadAverage().c_str(), compilerText().c_str(),
                CALVORIN_BENCH_BUILD_TYPE, versions.c_str());
    std::printf(
        "- Times: median of %d runs (peers: %d), or the one run when the first takes over %g s. Ours is sortFronts "
        "(the probe it chooses), the reference is sortFrontsWith(PROBE_REFERENCE), the presort is the core's "
        "presort() alone. ours/peer below 1 means ours is faster; peers are timed on the sort call alone, not on "
        "building their input. A peer that should have run and did not is \"not checked\", never agreeing.\n"
        "- Peak RSS: the high-water resident set (VmHWM) of a small fresh process that builds the workload and sorts "
        "it once; the sort's own is that minus the same process's high-water mark just before sorting.\n"
        "- Limits: our sort runs at every N, the reference probe up to N=%s; each peer up to its largest N "
        "(%s), and it is killed after %g s.\n\n",
        o.runs, bench.peerLimits.repeat.runs, bench.repeat.onceAbove, countText(o.referenceMaxN).c_str(),
        largestNs.c_str(), bench.peerLimits.timeout);
}

void printTableHeader(const Options &o, bool memory) {
    std::printf("| workload | M | N | fronts | comparisonCount | ours ms | ns/cmp | presort ms | ours ÷ presort | "
                "reference ms | reference ÷ ours |");
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (o.peer[p]) std::printf(" %s |", kPeers[p].title);
    }
    if (memory) std::printf(" peak RSS MiB | sort's own MiB |");
    std::printf(" agree |\n|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|");
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (o.peer[p]) std::printf("--:|--:|");
    }
    if (memory) std::printf("--:|--:|");
    std::printf("---|\n");
    std::fflush(stdout);
}

void printTableRow(const Row &r, const Options &o, bool memory) {
    std::printf("| %s | %d | %s |", workloadTitle(r.c).c_str(), r.c.m, countText(r.c.n).c_str());
    if (!r.workloadError.empty() || !r.oursRan) {
        std::printf(" | | failed (%s) | | | | | |",
                    (r.workloadError.empty() ? r.oursReason : r.workloadError).c_str());
        printEmptyCells(o, memory);
        std::fflush(stdout);
        return;
    }
    double nsPerComparison = r.ours.comparisonCount ? r.ours.seconds * 1e9 / (double)r.ours.comparisonCount : 0;
    std::printf(" %zu | %llu | %s | %s | %s | %s |", r.ours.fronts.size(), (unsigned long long)r.ours.comparisonCount,
                ms(r.ours.seconds).c_str(), r.ours.comparisonCount ? ratio(nsPerComparison).c_str() : "",
                presortText(r.presortSeconds).c_str(),
                r.presortSeconds && *r.presortSeconds > 0 ? ratio(r.ours.seconds / *r.presortSeconds).c_str() : "");
    if (r.referenceRan) {
        std::printf(" %s | %s× |", ms(r.referenceSeconds).c_str(), ratio(r.referenceSeconds / r.ours.seconds).c_str());
    } else {
        std::printf(" skipped (%s) | |", r.referenceReason.c_str());
    }
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (!o.peer[p]) continue;
        const PeerOutcome &peer = r.peer[p];
        std::printf(" %s | %s |", peerTime(peer).c_str(),
                    peer.state == PeerOutcome::Ran ? ratio(r.ours.seconds / peer.seconds).c_str() : "");
    }
    if (memory) {
        if (r.memoryRan) {
            std::printf(" %s | %s |", mib((double)r.peakKiB).c_str(), mib((double)(r.peakKiB - r.baselineKiB)).c_str());
        } else {
            std::printf(" %s | |", r.memoryReason.c_str());
        }
    }
    std::string what, unchecked = notChecked(r);
    if (!rowAgrees(r, &what)) {
        what = "NO: " + what;
    } else {
        what = unchecked.empty() ? "yes" : "not checked: " + unchecked;
    }
    std::printf(" %s |\n", what.c_str());
    std::fflush(stdout);
}

void printProgress(const Row &r) {
    std::fprintf(stderr, "# %s M=%d N=%d: ", workloadTitle(r.c).c_str(), r.c.m, r.c.n);
    if (!r.workloadError.empty()) {
        std::fprintf(stderr, "%s\n", r.workloadError.c_str());
        return;
    }
    if (!r.oursRan) {
        std::fprintf(stderr, "ours failed (%s)\n", r.oursReason.c_str());
        return;
    }
    std::fprintf(stderr, "ours %s ms x%d, %zu fronts, count %llu", ms(r.ours.seconds).c_str(), r.ours.runs,
                 r.ours.fronts.size(), (unsigned long long)r.ours.comparisonCount);
    std::fprintf(stderr, ", reference %s", r.referenceRan ? (ms(r.referenceSeconds) + " ms").c_str()
                                                        : ("skipped (" + r.referenceReason + ")").c_str());
    if (r.memoryRan) std::fprintf(stderr, ", peak %s MiB", mib((double)r.peakKiB).c_str());
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (!r.peerWanted[p]) continue;
        std::fprintf(stderr, ", %s %s", kPeers[p].name, peerTime(r.peer[p]).c_str());
        if (r.peer[p].state == PeerOutcome::Ran) std::fprintf(stderr, " ms x%d", r.peer[p].runs);
    }
    std::string what;
    if (!rowAgrees(r, &what)) std::fprintf(stderr, " DISAGREE: %s", what.c_str());
    std::fprintf(stderr, "\n");
}

void printOptimiserSummary(const std::vector<Row> &rows) {
    std::printf("\nReference ÷ ours, NSGA-II's populations beside the uniform workload of the same N and M:\n");
    for (const Row &uniform : rows) {
        if (uniform.c.shape != Shape::Uniform || !uniform.oursRan || !uniform.referenceRan) continue;
        std::string line;
        for (const Row &r : rows) {
            if (r.c.shape != Shape::Optimiser || r.c.m != uniform.c.m || r.c.n != uniform.c.n) continue;
            line += ", generation " + std::to_string(r.c.generation) + " " +
                    (r.oursRan && r.referenceRan ? ratio(r.referenceSeconds / r.ours.seconds) + "×" : "not run");
        }
        std::printf("- M=%d N=%d: uniform %s×%s\n", uniform.c.m, uniform.c.n,
                    ratio(uniform.referenceSeconds / uniform.ours.seconds).c_str(), line.c_str());
    }
}
