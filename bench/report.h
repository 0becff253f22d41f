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

// "DEAP x on Python y", or empty when python cannot import DEAP.
std::string askDeapVersion(const std::string &python);

// The machine, the compiler and how each column is measured.
void printPreamble(const Bench &bench);
void printTableHeader(const Options &o);
void printTableRow(const Row &r, const Options &o);
void printProgress(const Row &r);  // one line on standard error
void printTargets(const std::vector<Row> &rows, const Options &o);

#endif
