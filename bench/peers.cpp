#include "peers.h"

#include <algorithm>
#include <cstdio>

#include "child.h"
#include "keyvalue.h"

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

namespace {

PeerOutcome failed(const std::string &reason, bool outOfLimits = false) {
    PeerOutcome out;
    out.state = PeerOutcome::Failed;
    out.reason = reason;
    out.outOfLimits = outOfLimits;
    return out;
}

// The answer of a peer that exited: its times and fronts, or why it cannot be
// read.
PeerOutcome readAnswer(const ChildResult &child, int32_t rows, const FrontSets &ours) {
    KeyValues answer;
    if (!readKeyValues(child.output, &answer)) return failed("unreadable answer");
    if (const std::string *error = valueOf(answer, "error")) return failed(*error, *error == "out of memory");
    if (child.exitCode != 0) return failed("exit status " + std::to_string(child.exitCode));
    const std::string *seconds = valueOf(answer, "seconds");
    std::vector<double> times;
    if (seconds == nullptr || !readNumbers(*seconds, &times) || times.empty()) return failed("no times in answer");
    FrontSets fronts;
    for (const auto &line : answer) {
        if (line.first != "front") continue;
        fronts.emplace_back();
        if (!readRowNumbers(line.second, rows, &fronts.back())) return failed("unreadable front");
    }
    PeerOutcome out;
    out.state = PeerOutcome::Ran;
    out.seconds = median(times);
    out.runs = (int)times.size();
    out.disagreement = compareFrontSets(ours, std::move(fronts));
    return out;
}

}  // namespace

PeerOutcome runPeer(const std::vector<std::string> &command, const std::string &workloadFile, int32_t rows,
                    const FrontSets &ours, const PeerLimits &limits) {
    if (command.empty() || command[0].empty()) return failed("no program to run");
    char onceAbove[32];
    std::snprintf(onceAbove, sizeof onceAbove, "%g", limits.repeat.onceAbove);
    std::vector<std::string> argv = command;
    argv.insert(argv.end(), {workloadFile, "--runs", std::to_string(limits.repeat.runs), "--once-above", onceAbove});
    ChildResult child = runProgram(argv, limits.timeout, limits.memoryBytes);
    char text[64];
    switch (child.status) {
        case ChildResult::TimedOut:
            std::snprintf(text, sizeof text, "killed after %.0f s", limits.timeout);
            return failed(text, true);
        case ChildResult::Signalled: return failed("died of signal " + std::to_string(child.signal));
        case ChildResult::StartFailed: return failed("could not start " + command[0]);
        case ChildResult::Exited: break;
    }
    return readAnswer(child, rows, ours);
}

std::string askVersion(const std::vector<std::string> &command) {
    std::vector<std::string> argv = command;
    argv.push_back("--version");
    ChildResult child = runProgram(argv, 60, 0);
    std::string text = child.output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return child.status == ChildResult::Exited && child.exitCode == 0 ? text : "";
}
