// calvorin-bench: times sortFronts, the presort and the reference probe on
// deterministic workloads, measures the sort's peak memory, times the peers
// (pagmo, DEAP) on the same data and checks that everyone finds the same
// fronts; then the cost of one call at the sizes optimisers sort, and
// populations from a real optimiser. Prints Markdown tables.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "calls.h"
#include "measure.h"
#include "options.h"
#include "report.h"
#include "timing.h"

namespace {

bool sameFile(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

struct Tally {
    bool failed = false;      // a disagreement, or a sort or workload that failed
    bool notChecked = false;  // a peer asked for that could not run
};

void measureTable(const std::vector<Case> &cases, const Bench &bench, bool memory, std::vector<Row> *rows,
                  Tally *tally) {
    printTableHeader(bench.options, memory);
    // With both streams in one file the rows alone show the progress.
    const bool progress = !sameFile(STDOUT_FILENO, STDERR_FILENO);
    for (const Case &c : cases) {
        rows->push_back(measureCase(c, bench));
        tally->failed = tally->failed || rows->back().failed;
        tally->notChecked = tally->notChecked || !notChecked(rows->back()).empty();
        printTableRow(rows->back(), bench.options, memory);
        if (progress) printProgress(rows->back());
    }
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
    // The memory probe and the pagmo peer are built next to this program.
    const fs::path programs = fs::read_symlink("/proc/self/exe").parent_path();
    Bench bench(o, scratch.string(), programs.string());

    auto start = std::chrono::steady_clock::now();
    printPreamble(bench);
    Tally tally;
    std::vector<Row> rows;
    if (o.wants(Table::Sizes)) measureTable(casesOf(o), bench, o.memory, &rows, &tally);
    if (o.wants(Table::Calls)) tally.failed = !printCallTable(o.ms, o.ns) || tally.failed;
    if (o.wants(Table::Optimiser)) {
        makePopulations(o);
        // Populations of hundreds of rows, timed as the table of calls times
        // them.
        bench.perCall = true;
        std::printf("\nPopulations from NSGA-II (DEAP, fixed seed): the parents and offspring that its selection "
                    "sorts, after the uniform workload of the same N and M. Ours, the presort and the reference are "
                    "timed as in the table of calls.\n\n");
        std::vector<Row> optimiser;
        measureTable(optimiserCases(), bench, false, &optimiser, &tally);
        printOptimiserSummary(optimiser);
    }
    fs::remove_all(scratch);

    std::printf("\nTotal time %.0f s. %s\n", secondsSince(start),
                tally.failed       ? "FAILED: see the disagreements or failures above."
                : tally.notChecked ? "Everything that ran agrees, but a peer asked for could not run: see \"not "
                                     "checked\" above."
                                   : "All results agree.");
    return tally.failed ? 1 : tally.notChecked ? 3 : 0;
}
