// The cost of one call at the sizes optimisers sort every generation (50 to
// 2000 rows): the default sort beside each of the two probes it may choose.
#ifndef CALVORIN_BENCH_CALLS_H
#define CALVORIN_BENCH_CALLS_H

// Prints the table and its goal: the default sort at most 1.05 times the
// faster probe. False when a sort failed or the probes disagree.
bool printCallTable();

#endif
