// calvorin-bench: times sortFronts, the presort and the reference probe on
// deterministic workloads, measures the sort's peak memory, times the peers
// (pagmo, DEAP) on the same data and checks that everyone finds the same
// fronts. Prints a Markdown table and how the results stand against our goals.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "measure.h"
#include "options.h"
#include "report.h"
#include "timing.h"

namespace {

bool sameFile(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool wantsPython(const Options &o) {
    for (size_t p = 0; p < kPeers.size(); ++p) {
        if (o.peer[p] && kPeers[p].inPython) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    Options o;
    Parsed parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc), &o);
    if (parsed.outcome == Parsed::Help) {
        printUsage(stdout);
        return 0;
    }
    if (parsed.outcome == Parsed::Refused) {
        std::fprintf(stderr, "calvorin-bench: %s\n", parsed.error.c_str());
        printUsage(stderr);
        return 2;
    }

    namespace fs = std::filesystem;
    fs::path scratch = fs::temp_directory_path() / ("calvorin-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    // The memory probe is built next to this program.
    const fs::path memoryProbe = fs::read_symlink("/proc/self/exe").parent_path() / "calvorin-bench-memory";
    Bench bench(o, scratch.string(), memoryProbe.string());
    if (wantsPython(o)) bench.deapVersion = askDeapVersion(o.python);

    auto start = std::chrono::steady_clock::now();
    printPreamble(bench);
    printTableHeader(o);
    // With both streams in one file the rows alone show the progress.
    const bool progress = !sameFile(STDOUT_FILENO, STDERR_FILENO);
    std::vector<Row> rows;
    bool failed = false;
    for (const Case &c : casesOf(o)) {
        rows.push_back(measureCase(c, bench));
        failed = failed || rows.back().failed;
        printTableRow(rows.back(), o);
        if (progress) printProgress(rows.back());
    }
    fs::remove_all(scratch);

    printTargets(rows, o);
    std::printf("\nTotal time %.0f s. %s\n", secondsSince(start),
                failed ? "FAILED: see the disagreements or failures above." : "All results agree.");
    return failed ? 1 : 0;
}
