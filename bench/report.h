// The report: the machine it ran on, the table (a row as each case is
// measured, so a long run shows its progress) and how the results stand
// against our goals.
#ifndef CALVORIN_BENCH_REPORT_H
#define CALVORIN_BENCH_REPORT_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measure.h"
#include "options.h"

// Cell texts.
std::string countText(int64_t n);  // 10^k from 1000 on, else the number
std::string ms(double seconds);
std::string ratio(double value);
std::string presortText(const std::optional<double> &seconds);

// Empty *what and true when the reference and every peer that ran found our
// fronts; else what differs.
bool rowAgrees(const Row &r, std::string *what);

// The peers that were asked for and should have run but did not, so that
// their fronts were not checked; empty when there are none.
std::string notChecked(const Row &r);

// The machine, the compiler, the peers' versions and how each column is
// measured.
void printPreamble(const Bench &bench);
// memory: whether the table has the peak-memory columns.
void printTableHeader(const Options &o, bool memory);
void printTableRow(const Row &r, const Options &o, bool memory);
void printProgress(const Row &r);  // one line on standard error

// Each late generation's reference ÷ ours beside the uniform workload's of
// the same N and M.
void printOptimiserSummary(const std::vector<Row> &rows);

#endif
