// calvorin-bench-pagmo: times pagmo's fast_non_dominated_sorting on one
// benchmark workload, the peer that the benchmark runs as it runs DEAP's.
//
// usage: calvorin-bench-pagmo WORKLOAD [--runs R] [--once-above S]
//        calvorin-bench-pagmo --version
//
// WORKLOAD is what writeWorkloadFile writes. Answers in key=value lines:
// seconds (every run), bytes (pagmo's dominated lists), one front line per
// front (1-based row numbers), or error.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <pagmo/config.hpp>
#include <pagmo/utils/multi_objective.hpp>

#include "keyvalue.h"
#include "timing.h"

namespace {

// int64 rows, int64 columns, then the values row by row.
bool readWorkload(const char *path, std::vector<pagmo::vector_double> *points) {
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    int64_t header[2];
    bool ok = std::fread(header, sizeof header, 1, file) == 1 && header[0] >= 1 && header[1] >= 1 &&
              header[0] <= 2147483647 && header[1] <= 2147483647;
    if (ok) points->assign((size_t)header[0], pagmo::vector_double((size_t)header[1]));
    for (size_t r = 0; ok && r < points->size(); ++r)
        ok = std::fread((*points)[r].data(), sizeof(double), (size_t)header[1], file) == (size_t)header[1];
    std::fclose(file);
    return ok;
}

std::string sort(const std::vector<pagmo::vector_double> &points, const RepeatPolicy &policy) {
    std::string fronts;
    double pairs = 0;
    bool ok;
    std::vector<double> seconds = timeRepeated(
        policy,
        [&](int run) {
            auto start = std::chrono::steady_clock::now();
            pagmo::fnds_return_type result = pagmo::fast_non_dominated_sorting(points);
            double took = secondsSince(start);
            if (run == 0) {
                for (const auto &front : std::get<0>(result)) {
                    fronts += "front=";
                    for (size_t i = 0; i < front.size(); ++i)
                        fronts += (i ? " " : "") + std::to_string(front[i] + 1);
                    fronts += "\n";
                }
                for (const auto &dominated : std::get<1>(result)) pairs += (double)dominated.size();
            }
            return took;
        },
        &ok);
    std::string out = "seconds=";
    char number[40];
    for (size_t i = 0; i < seconds.size(); ++i) {
        std::snprintf(number, sizeof number, "%s%.9g", i ? " " : "", seconds[i]);
        out += number;
    }
    std::snprintf(number, sizeof number, "\nbytes=%.17g\n", pairs * (double)sizeof(pagmo::pop_size_t));
    return out + number + fronts;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("pagmo %s\n", PAGMO_VERSION);
        return 0;
    }
    RepeatPolicy policy;
    bool usable = argc % 2 == 0;
    for (int i = 2; usable && i + 1 < argc; i += 2) {
        std::string option = argv[i];
        double value;
        usable = readNumber(argv[i + 1], &value) && value > 0;
        if (option == "--runs") usable = usable && value == std::floor(value);
        if (option == "--runs" && usable && value <= 1e6) {
            policy.runs = (int)value;
        } else if (option == "--once-above" && usable) {
            policy.onceAbove = value;
        } else {
            usable = false;
        }
    }
    if (!usable) {
        std::fprintf(stderr, "usage: calvorin-bench-pagmo WORKLOAD [--runs R] [--once-above S]\n");
        return 2;
    }
    std::string answer;
    try {
        std::vector<pagmo::vector_double> points;
        // Building pagmo's vectors is not timed.
        answer = readWorkload(argv[1], &points) ? sort(points, policy) : "error=cannot read the workload\n";
    } catch (const std::bad_alloc &) {
        answer = "error=out of memory\n";
    } catch (const std::exception &e) {
        answer = std::string("error=") + e.what() + "\n";
    }
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
