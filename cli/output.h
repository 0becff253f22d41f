// Writes a sort result to a stream through one large buffer.
#ifndef CALVORIN_CLI_OUTPUT_H
#define CALVORIN_CLI_OUTPUT_H

#include <cstdio>

#include "calvorin.h"

// Plain text: one line per front (its row numbers, separated by spaces), then
// "comparisons: C" and "fronts: F".
void writePlain(std::FILE *out, const FrontTable &table);

// One JSON object: {"fronts": [[...], ...], "comparisons": C, "frontCount": F}.
void writeJson(std::FILE *out, const FrontTable &table);

// Both throw Failure when the stream refuses the bytes.

#endif
