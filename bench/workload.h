// Deterministic populations for the benchmark, column-major like the core's
// input, so that every run and every peer sees the same numbers.
#ifndef CALVORIN_BENCH_WORKLOAD_H
#define CALVORIN_BENCH_WORKLOAD_H

#include <cstdint>
#include <string>
#include <vector>

// NaNOne and NaNSparse are the uniform workload's values with NaN written
// into them: one row's first objective, or one objective (the generator's
// choice) of every hundredth row.
enum class Shape { Uniform, Layered, Chain, SingleFront, NaNOne, NaNSparse };

const std::vector<Shape> &allShapes();
std::string shapeName(Shape shape);  // as the table and --shape spell it
std::string shapeTitle(Shape shape);  // as the table's first column says it
bool holdsNaN(Shape shape);
bool parseShape(const std::string &text, Shape *shape);

struct Workload {
    Shape shape;
    int32_t rows;
    int32_t columns;
    std::vector<double> values;  // column-major, rows x columns

    double at(int32_t row, int32_t column) const {  // 0-based
        return values[(size_t)row + (size_t)column * (size_t)rows];
    }
};

// The same (shape, rows, columns) always gives the same values, on any
// platform: the generator and the shuffle are our own, not the library's.
Workload makeWorkload(Shape shape, int32_t rows, int32_t columns);

// Writes int64 rows, int64 columns, then the values row by row, all in this
// machine's byte order, which is what deap_peer.py reads. False on failure.
bool writeWorkloadFile(const Workload &workload, const std::string &path);

#endif
