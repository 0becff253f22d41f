// calvorin-bench-pagmo: times pagmo's fast_non_dominated_sorting, or its
// select_best_N_mo, on one benchmark workload: the peer that the benchmark
// runs as it runs DEAP's.
//
// usage: calvorin-bench-pagmo WORKLOAD [--runs R] [--once-above S]
//        calvorin-bench-pagmo WORKLOAD --select K [--runs B]
//        calvorin-bench-pagmo --version
//
// WORKLOAD is what writeWorkloadFile writes. The sort runs R times, or once
// when the first run takes longer than S seconds; --select times
// select_best_N_mo(points, K) per call, over B batches of calls that together
// take at least 2 ms, after one untimed call. Answers in key=value lines:
// seconds (every run's time, or every batch's time per call), one front line
// per front of the sort (1-based row numbers), or error.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <pagmo/config.hpp>
#include <pagmo/utils/multi_objective.hpp>

#include "keyvalue.h"
#include "timing.h"

namespace {

// As in the benchmark's own per-call timing (bench/calls.cpp).
const double kBatchSeconds = 0.002;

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

std::string secondsLine(const std::vector<double> &seconds) {
    std::string out = "seconds=";
    char number[40];
    for (size_t i = 0; i < seconds.size(); ++i) {
        std::snprintf(number, sizeof number, "%s%.9g", i ? " " : "", seconds[i]);
        out += number;
    }
    return out + "\n";
}

std::string sort(const std::vector<pagmo::vector_double> &points, const RepeatPolicy &policy) {
    std::string fronts;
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
            }
            return took;
        },
        &ok);
    return secondsLine(seconds) + fronts;
}

std::string select(const std::vector<pagmo::vector_double> &points, size_t survivors, int batches) {
    size_t kept = 0;  // so that no call can be left out
    auto call = [&] { kept += pagmo::select_best_N_mo(points, survivors).size(); };
    call();
    auto start = std::chrono::steady_clock::now();
    call();
    int calls = std::max(1, (int)std::ceil(kBatchSeconds / std::max(secondsSince(start), 1e-9)));
    std::vector<double> seconds;
    for (int b = 0; b < batches; ++b) {
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) call();
        seconds.push_back(secondsSince(start) / calls);
    }
    return kept == survivors * (size_t)(calls * batches + 2) ? secondsLine(seconds)
                                                             : "error=select_best_N_mo chose too few\n";
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("pagmo %s\n", PAGMO_VERSION);
        return 0;
    }
    RepeatPolicy policy;
    double survivors = -1;
    bool usable = argc % 2 == 0;
    for (int i = 2; usable && i + 1 < argc; i += 2) {
        std::string option = argv[i];
        double value;
        usable = readNumber(argv[i + 1], &value) && value >= 0 && value <= 2147483647.0;
        if (option == "--runs" || option == "--select") usable = usable && value == std::floor(value);
        if (option == "--runs" && usable && value >= 1 && value <= 1e6) {
            policy.runs = (int)value;
        } else if (option == "--once-above" && usable && value > 0) {
            policy.onceAbove = value;
        } else if (option == "--select" && usable) {
            survivors = value;
        } else {
            usable = false;
        }
    }
    if (!usable) {
        std::fprintf(stderr, "usage: calvorin-bench-pagmo WORKLOAD [--runs R] [--once-above S] [--select K]\n");
        return 2;
    }
    std::string answer;
    try {
        std::vector<pagmo::vector_double> points;
        // Building pagmo's vectors is not timed.
        if (!readWorkload(argv[1], &points)) {
            answer = "error=cannot read the workload\n";
        } else if (survivors > (double)points.size()) {
            answer = "error=K above the number of rows\n";
        } else {
            answer = survivors >= 0 ? select(points, (size_t)survivors, policy.runs) : sort(points, policy);
        }
    } catch (const std::bad_alloc &) {
        answer = "error=out of memory\n";
    } catch (const std::exception &e) {
        answer = std::string("error=") + e.what() + "\n";
    }
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
