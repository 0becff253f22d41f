// The cost of one call at the sizes optimisers sort every generation (50 to
// 2000 rows): the default sort beside each of the two probes it may choose,
// and the presort alone.
#ifndef CALVORIN_BENCH_CALLS_H
#define CALVORIN_BENCH_CALLS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calvorin.h"
#include "workload.h"

// The presort as sortFronts runs it: N, M and f set to w, then presort().
// The caller releases the order; null when memory ran out.
int32_t *presortOf(const Workload &w);

// The fronts a sort left in table, front by front, as row numbers.
std::vector<std::vector<int32_t>> frontsOf(const FrontTable &table);

// sortFronts, sortFrontsWith(PROBE_FAST), sortFrontsWith(PROBE_REFERENCE)
// and the core's presort() alone.
enum CallKind { CALL_DEFAULT, CALL_INDEXED, CALL_REFERENCE, CALL_PRESORT, kCallKinds };

struct CallTimes {
    double seconds[kCallKinds] = {};  // median per call
    long calls = 0;                   // timed calls of each kind
    size_t fronts = 0;
    std::string failure;              // empty when every sort ran and all agreed
};

// Times one call of each kind on w, in batches that take turns, so that
// every kind sees the same machine; a population of a few hundred rows takes
// microseconds, too little to time call by call.
CallTimes timeCalls(const Workload &w);

// Prints the table, for the given numbers of objectives and rows (empty: 2,
// 3, 5, 10 and 50, 100, 200, 500, 1000, 2000), and its goal: the default sort
// at most 1.05 times the faster probe. False when a sort failed or the sorts
// disagree.
bool printCallTable(const std::vector<int32_t> &objectives, const std::vector<int32_t> &rows);

#endif
