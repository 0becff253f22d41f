#include <cstdio>
#include <fstream>
#include <sstream>

#include "child.h"
#include "json.h"
#include "peers.h"
#include "timing.h"

namespace {

PeerOutcome failed(const std::string &reason, bool overBudget = false) {
    PeerOutcome out;
    out.state = PeerOutcome::Failed;
    out.reason = reason;
    out.overBudget = overBudget;
    return out;
}

}  // namespace

PeerOutcome runDeap(const std::string &method, const std::string &python, const std::string &script,
                    const std::string &workloadFile, const std::string &outputFile, const FrontSets &ours,
                    const PeerBudget &budget, std::string *deapVersion) {
    std::remove(outputFile.c_str());
    char onceAbove[32];
    std::snprintf(onceAbove, sizeof onceAbove, "%g", budget.onceAbove);
    // The interpreter's own start-up needs room of its own beyond the budget.
    size_t cap = budget.memoryBytes > 0 ? budget.memoryBytes + ((size_t)1 << 30) : 0;
    ChildResult child = runProgram({python, script, workloadFile, outputFile, "--methods", method, "--runs",
                                    std::to_string(budget.runs), "--once-above", onceAbove},
                                   budget.timeout, cap);
    char text[64];
    switch (child.status) {
        case ChildResult::TimedOut:
            std::snprintf(text, sizeof text, "killed after %.0f s", budget.timeout);
            return failed(text, true);
        case ChildResult::Signalled: return failed("died of signal " + std::to_string(child.signal));
        case ChildResult::StartFailed: return failed("could not start " + python);
        case ChildResult::Exited: break;
    }
    std::ifstream in(outputFile);
    if (!in) return failed("no result (exit status " + std::to_string(child.exitCode) + ")");
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json report;
    std::string error;
    if (!parseJson(buffer.str(), &report, &error)) return failed("unreadable result: " + error);
    const Json *deap = report.find("deap");
    const Json *pythonVersion = report.find("python");
    if (deap != nullptr && pythonVersion != nullptr && deapVersion != nullptr)
        *deapVersion = "DEAP " + deap->text + " on Python " + pythonVersion->text;
    const Json *message = report.find("error");
    if (message != nullptr && message->kind == Json::String)
        return failed(message->text, message->text == "out of memory");
    const Json *results = report.find("results");
    if (results == nullptr || results->items.size() != 1) return failed("result without " + method);
    const Json &result = results->items[0];
    const Json *seconds = result.find("seconds");
    const Json *fronts = result.find("fronts");
    const Json *before = report.find("rssBeforeKiB");
    const Json *after = result.find("rssAfterKiB");
    if (seconds == nullptr || fronts == nullptr || before == nullptr || after == nullptr)
        return failed("incomplete result");

    PeerOutcome out;
    out.state = PeerOutcome::Ran;
    std::vector<double> times;
    for (const Json &t : seconds->items) times.push_back(t.number);
    out.seconds = median(times);
    out.runs = (int)times.size();
    out.baseBytes = before->number * 1024;
    out.memoryBytes = (after->number - before->number) * 1024;
    FrontSets peer;
    for (const Json &front : fronts->items) {
        peer.emplace_back();
        for (const Json &row : front.items) peer.back().push_back((int32_t)row.number);
    }
    out.disagreement = compareFrontSets(ours, std::move(peer));
    return out;
}
