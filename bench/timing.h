// Wall-clock timing and the one repeat policy for our sorts and the peers:
// R runs, or one when the first takes longer than S seconds.
#ifndef CALVORIN_BENCH_TIMING_H
#define CALVORIN_BENCH_TIMING_H

#include <algorithm>
#include <chrono>
#include <vector>

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct RepeatPolicy {
    int runs = 5;            // at most this many timed runs ...
    double onceAbove = 1.0;  // ... but one when the first takes longer (seconds)
};

// Runs run(i) for i = 0, 1, ... under policy and returns what each took.
// run times its own sort, leaving out what it does around it, and returns the
// seconds it took, or a negative number when it failed: then *ok is false and
// the runs stop.
template <typename Run>
std::vector<double> timeRepeated(const RepeatPolicy &policy, Run run, bool *ok) {
    std::vector<double> seconds;
    *ok = true;
    while ((int)seconds.size() < std::max(1, policy.runs)) {
        double took = run((int)seconds.size());
        if (took < 0) {
            *ok = false;
            break;
        }
        seconds.push_back(took);
        if (seconds[0] > policy.onceAbove) break;
    }
    return seconds;
}

#endif
