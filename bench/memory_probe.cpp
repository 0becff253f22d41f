// calvorin-bench-memory SHAPE M N: builds one workload, sorts it once and
// prints its peak resident set just before and just after sorting, in
// key=value lines. The benchmark runs it as a fresh process, so the figures
// cover this small program, the workload and the sort, and nothing of the
// benchmark or its peers.
#include <cstdio>
#include <cstdlib>

#include "calvorin.h"
#include "child.h"
#include "workload.h"

int main(int argc, char **argv) {
    Shape shape;
    if (argc != 4 || !parseShape(argv[1], &shape)) {
        std::fprintf(stderr, "usage: calvorin-bench-memory SHAPE M N\n");
        return 2;
    }
    long m = std::strtol(argv[2], nullptr, 10);
    long n = std::strtol(argv[3], nullptr, 10);
    if (m < 1 || n < 1 || n > 2147483647L) return 2;
    Workload w = makeWorkload(shape, (int32_t)n, (int32_t)m);
    long baseline = ownPeakKiB();
    FrontTable table = {};
    int32_t *order = nullptr;
    bool ok = sortFronts(w.values.data(), w.rows, w.columns, &table, &order) == SORT_DONE;
    long peak = ownPeakKiB();
    if (ok) releaseSortResult(&table, order);
    if (!ok) {
        std::printf("error=allocation failed\n");
        return 1;
    }
    std::printf("baseline_kib=%ld\npeak_kib=%ld\n", baseline, peak);
    return 0;
}
