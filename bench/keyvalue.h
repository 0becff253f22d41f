// The one protocol between the benchmark and the programs it runs (the peers,
// the memory probe): "key=value" lines on their standard output. Every number
// is read with checks; a malformed answer is refused, never half-read.
#ifndef CALVORIN_BENCH_KEYVALUE_H
#define CALVORIN_BENCH_KEYVALUE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Every "key=value" line of text in order; false when a non-empty line has no
// '=' or an empty key.
bool readKeyValues(const std::string &text, KeyValues *out);

// The value of the first line with key; null when there is none.
const std::string *valueOf(const KeyValues &lines, const std::string &key);

// A finite decimal number, all of text.
bool readNumber(const std::string &text, double *out);
// Finite decimal numbers separated by single blanks; an empty text is none.
bool readNumbers(const std::string &text, std::vector<double> *out);
// Row numbers from 1 to rows, separated by single blanks.
bool readRowNumbers(const std::string &text, int32_t rows, std::vector<int32_t> *out);

#endif
