// Deterministic populations for the benchmark, column-major like the core's
// input, so that every run and every peer sees the same numbers.
#ifndef CALVORIN_BENCH_WORKLOAD_H
#define CALVORIN_BENCH_WORKLOAD_H

#include <cstdint>
#include <string>
#include <vector>

// NaNOne and NaNSparse are the uniform workload's values with NaN written
// into them: one row's first objective, or one objective (the generator's
// choice) of every hundredth row. Optimiser is a population that NSGA-II
// sorted (nsga2_populations.py), read from a file.
enum class Shape { Uniform, Layered, Chain, SingleFront, NaNOne, NaNSparse, Optimiser };

const std::vector<Shape> &allShapes();  // the generated ones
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

// The optimiser's runs, as nsga2_populations.py makes them: the problem, its
// objectives and the rows of each saved population (parents and offspring).
struct OptimiserRun {
    const char *problem;
    int32_t objectives;
    int32_t rows;
};
const std::vector<OptimiserRun> &optimiserRuns();
const std::vector<int32_t> &optimiserGenerations();
const char *problemOf(int32_t objectives);  // the run with that many objectives

// The population saved at generation of the run with columns objectives, from
// folder; false with *error set when the file is missing or not what the run
// makes.
bool readPopulation(const std::string &folder, int32_t columns, int32_t generation, Workload *out,
                    std::string *error);
std::string populationFile(const std::string &folder, int32_t columns, int32_t generation);

// Writes int64 rows, int64 columns, then the values row by row, all in this
// machine's byte order, which is what deap_peer.py reads. False on failure.
bool writeWorkloadFile(const Workload &workload, const std::string &path);

#endif
