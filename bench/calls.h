// The cost of one call at the sizes optimisers sort every generation (50 to
// 2000 rows): the default sort beside each of the two probes it may choose.
#ifndef CALVORIN_BENCH_CALLS_H
#define CALVORIN_BENCH_CALLS_H

#include <cstdint>
#include <vector>

// Prints the table, for the given numbers of objectives and rows (empty: 2,
// 3, 5, 10 and 50, 100, 200, 500, 1000, 2000), and its goal: the default sort
// at most 1.05 times the faster probe. False when a sort failed or the sorts
// disagree.
bool printCallTable(const std::vector<int32_t> &objectives, const std::vector<int32_t> &rows);

#endif
