// calvorin-sort: sorts a population read from a file or standard input into
// Pareto fronts and prints them with the comparison count.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "calvorin.h"
#include "failure.h"
#include "output.h"
#include "reader.h"

namespace {

#ifndef CALVORIN_VERSION
#error "CALVORIN_VERSION must name the project's version"
#endif

const char *const usage =
    "Usage: calvorin-sort [--json] [--header] [FILE]\n"
    "\n"
    "Sorts a population into Pareto fronts (non-dominated sorting), every\n"
    "objective minimised, and prints the fronts, the number of dominance\n"
    "comparisons made and the number of fronts.\n"
    "\n"
    "Input: FILE, or standard input when FILE is missing or \"-\".\n"
    "  One row (solution) per line: its objective values separated by spaces,\n"
    "  tabs, or one comma or semicolon with optional blanks around it; one\n"
    "  more after the last value is allowed (1,8, is the row 1 8), two in a row\n"
    "  are not. Decimal commas are not read (export with a decimal point): a\n"
    "  line may not join ',' with ';' (1,5;2,3), nor with values separated by\n"
    "  blanks alone (1,5 2,3); different lines may use different separators.\n"
    "  Every row holds the same number of values.\n"
    "  A value is a number as strtod reads it (2, +2, -0.5, 1e-3, 0x1p-2), or\n"
    "  nan, inf, -inf, infinity in any case. Blank lines and lines whose first\n"
    "  non-blank character is '#' are skipped; a '#' after a value is an error.\n"
    "  Lines end in LF, CRLF or CR, mixed as they come; the last one may lack\n"
    "  its end. A UTF-8 byte order mark at the very start is skipped.\n"
    "\n"
    "Output: one line per front, front 0 first, holding only the row numbers\n"
    "  of its members in placement order, separated by spaces (row 1 is the\n"
    "  first row read; skipped lines are not rows); then two labelled lines:\n"
    "    comparisons: C\n"
    "    fronts: F\n"
    "\n"
    "Options:\n"
    "  --json      print one JSON object and nothing else:\n"
    "              {\"fronts\": [[1, 7], [2, 4]], \"comparisons\": C, \"frontCount\": F}\n"
    "  --header    skip the first line that is not blank or a comment, such as\n"
    "              the column names of a CSV file; row 1 is the line after it\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "  --          take the next argument as FILE even if it begins with '-'\n"
    "\n"
    "Example:\n"
    "  $ printf '1 8\\n2 10\\n3 12\\n7 1\\n' | calvorin-sort\n"
    "  1 4\n"
    "  2\n"
    "  3\n"
    "  comparisons: 5\n"
    "  fronts: 3\n"
    "\n"
    "Exit status: 0 on success; 1 when the input cannot be read or sorted\n"
    "(standard error names the line at fault, counting every line); 2 for a\n"
    "wrong command line.\n"
    "Nothing is printed on standard output unless the sort succeeds.\n";

struct Options {
    bool json = false;
    bool header = false;
    bool help = false;
    bool version = false;
    const char *input = nullptr;  // null for standard input
};

// A file or option name as the user typed it, but safe to print.
std::string named(const char *name) { return "'" + printable(name, name + std::strlen(name)) + "'"; }

void setInput(Options &options, const char *argument) {
    if (options.input) throw UsageFailure("more than one input file");
    options.input = argument;
}

Options parseOptions(int argc, char **argv) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (optionsEnded || argument == "-" || argument[0] != '-') {
            setInput(options, argv[i]);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--header") {
            options.header = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            throw UsageFailure("unknown option " + named(argv[i]));
        }
    }
    return options;
}

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

Matrix readInput(const char *path, std::FILE *in, const ReadLimits &limits) {
    if (!path || std::strcmp(path, "-") == 0) return readPopulation(in, "standard input", limits);
    std::string source = named(path);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) throw Failure("cannot open " + source + ": " + std::strerror(errno));
    return readPopulation(file.get(), source, limits);
}

struct SortResult {
    FrontTable table{};
    int32_t *order = nullptr;
    ~SortResult() {
        if (table.fronts) releaseSortResult(&table, order);
    }
};

// What stopped the sort, for the user; every outcome has its own words, so
// that a new one cannot pass for another.
std::string sortFailure(SortOutcome outcome, const Matrix &population) {
    switch (outcome) {
        case SORT_DONE: break;
        case SORT_OUT_OF_MEMORY: return "out of memory while sorting";
        case SORT_BAD_INPUT:
            return "the sort refused a population of " + std::to_string(population.rows) + " rows and " +
                   std::to_string(population.columns) + " columns";
    }
    return "the sort failed";
}

void sortAndPrint(const Matrix &population, bool json, std::FILE *out) {
    SortResult result;
    SortOutcome outcome =
        sortFronts(population.values.data(), population.rows, population.columns, &result.table, &result.order);
    if (outcome != SORT_DONE) throw Failure(sortFailure(outcome, population));
    if (json) {
        writeJson(out, result.table);
    } else {
        writePlain(out, result.table);
    }
}

// A help text or version that did not reach the reader is no success.
void writeText(std::FILE *out, const char *text, const char *what) {
    if (std::fputs(text, out) == EOF || std::fflush(out) != 0)
        throw Failure(std::string("cannot write the ") + what + ": " + std::strerror(errno));
}

int run(int argc, char **argv, std::FILE *in, std::FILE *out) {
    Options options = parseOptions(argc, argv);
    if (options.help) {
        writeText(out, usage, "help");
        return 0;
    }
    if (options.version) {
        writeText(out, "calvorin-sort " CALVORIN_VERSION "\n", "version");
        return 0;
    }
    ReadLimits limits;
    limits.skipHeader = options.header;
    Matrix population = readInput(options.input, in, limits);
    sortAndPrint(population, options.json, out);
    return 0;
}

}  // namespace

// The whole program over the given streams, so that it can also run in-process.
int runCalvorinSort(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err) {
    try {
        return run(argc, argv, in, out);
    } catch (const UsageFailure &failure) {
        std::fprintf(err, "calvorin-sort: %s\nTry 'calvorin-sort --help'.\n", failure.what());
        return 2;
    } catch (const Failure &failure) {
        std::fprintf(err, "calvorin-sort: %s\n", failure.what());
        return 1;
    } catch (const std::bad_alloc &) {
        std::fprintf(err, "calvorin-sort: out of memory\n");
        return 1;
    }
}

#ifndef CALVORIN_SORT_NO_MAIN
int main(int argc, char **argv) { return runCalvorinSort(argc, argv, stdin, stdout, stderr); }
#endif
