#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <sstream>

#include "child.h"
#include "peers.h"
#include "timing.h"

#ifdef CALVORIN_BENCH_PAGMO
#include <pagmo/config.hpp>
#include <pagmo/utils/multi_objective.hpp>
#endif

std::string compareFrontSets(const FrontSets &ours, FrontSets peer) {
    for (auto &front : peer) std::sort(front.begin(), front.end());
    if (ours.size() != peer.size())
        return std::to_string(peer.size()) + " fronts, ours " + std::to_string(ours.size());
    for (size_t k = 0; k < ours.size(); ++k) {
        if (ours[k] != peer[k])
            return "front " + std::to_string(k) + " differs (" + std::to_string(peer[k].size()) + " rows, ours " +
                   std::to_string(ours[k].size()) + ")";
    }
    return "";
}

#ifdef CALVORIN_BENCH_PAGMO

namespace {

// Reads "key=value" lines.
std::string field(const std::string &text, const std::string &key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return "";
}

PeerOutcome fromChild(const ChildResult &child, const PeerBudget &budget) {
    PeerOutcome out;
    out.state = PeerOutcome::Failed;
    char text[64];
    switch (child.status) {
        case ChildResult::TimedOut:
            std::snprintf(text, sizeof text, "killed after %.0f s", budget.timeout);
            out.reason = text;
            out.overBudget = true;
            return out;
        case ChildResult::Signalled:
            out.reason = "died of signal " + std::to_string(child.signal);
            return out;
        case ChildResult::StartFailed:
            out.reason = "could not start";
            return out;
        case ChildResult::Exited:
            break;
    }
    std::string error = field(child.output, "error");
    if (!error.empty() || child.exitCode != 0) {
        out.reason = error.empty() ? "exit status " + std::to_string(child.exitCode) : error;
        out.overBudget = error == "out of memory";
        return out;
    }
    out.state = PeerOutcome::Ran;
    out.seconds = std::stod(field(child.output, "seconds"));
    out.runs = std::stoi(field(child.output, "runs"));
    out.memoryBytes = std::stod(field(child.output, "bytes"));
    out.disagreement = field(child.output, "disagreement");
    return out;
}

}  // namespace

bool havePagmo() { return true; }
std::string pagmoVersion() { return PAGMO_VERSION; }

PeerOutcome runPagmo(const Workload &w, const FrontSets &ours, const PeerBudget &budget) {
    auto body = [&](int fd) {
        std::string report;
        try {
            // pagmo takes one vector per solution; building them is not timed.
            std::vector<pagmo::vector_double> points((size_t)w.rows, pagmo::vector_double((size_t)w.columns));
            for (int32_t r = 0; r < w.rows; ++r)
                for (int32_t m = 0; m < w.columns; ++m) points[(size_t)r][(size_t)m] = w.at(r, m);
            std::vector<double> seconds;
            FrontSets fronts;
            double pairs = 0;
            while ((int)seconds.size() < std::max(1, budget.runs)) {
                auto start = std::chrono::steady_clock::now();
                pagmo::fnds_return_type result = pagmo::fast_non_dominated_sorting(points);
                seconds.push_back(secondsSince(start));
                if (seconds.size() == 1) {
                    for (const auto &front : std::get<0>(result)) {
                        fronts.emplace_back();
                        for (auto index : front) fronts.back().push_back((int32_t)index + 1);
                    }
                    for (const auto &dominated : std::get<1>(result)) pairs += (double)dominated.size();
                }
                if (seconds[0] > budget.onceAbove) break;
            }
            char text[160];
            std::snprintf(text, sizeof text, "seconds=%.9g\nruns=%d\nbytes=%.17g\n", median(seconds),
                          (int)seconds.size(), pairs * (double)sizeof(pagmo::pop_size_t));
            report = text;
            std::string differs = compareFrontSets(ours, std::move(fronts));
            if (!differs.empty()) report += "disagreement=" + differs + "\n";
        } catch (const std::bad_alloc &) {
            report = "error=out of memory\n";
        } catch (const std::exception &e) {
            report = std::string("error=") + e.what() + "\n";
        }
        writeAll(fd, report);
    };
    return fromChild(runForked(body, budget.timeout, budget.memoryBytes), budget);
}

#else

bool havePagmo() { return false; }
std::string pagmoVersion() { return ""; }

PeerOutcome runPagmo(const Workload &, const FrontSets &, const PeerBudget &) {
    PeerOutcome out;
    out.reason = "not built with pagmo";
    return out;
}

#endif
