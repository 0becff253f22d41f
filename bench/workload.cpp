#include "workload.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "keyvalue.h"

namespace {

// splitmix64: tiny, fully specified, and good enough for test data.
struct Random {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return (double)(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    uint64_t below(uint64_t bound) {                                 // [0, bound), unbiased
        uint64_t limit = -bound % bound;
        for (;;) {
            uint64_t x = next();
            if (x >= limit) return x % bound;
        }
    }
};

// A random permutation of 0 ... rows - 1 (Fisher-Yates).
std::vector<int32_t> permutation(Random &random, int32_t rows) {
    std::vector<int32_t> p((size_t)rows);
    for (int32_t i = 0; i < rows; ++i) p[(size_t)i] = i;
    for (int32_t i = rows - 1; i > 0; --i) {
        int32_t j = (int32_t)random.below((uint64_t)i + 1);
        std::swap(p[(size_t)i], p[(size_t)j]);
    }
    return p;
}

uint64_t seedOf(Shape shape, int32_t rows, int32_t columns) {
    return 0xCA1F0812ull ^ ((uint64_t)shape << 56) ^ ((uint64_t)columns << 40) ^ (uint64_t)rows;
}

}  // namespace

const std::vector<Shape> &allShapes() {
    static const std::vector<Shape> shapes = {Shape::Uniform, Shape::Layered, Shape::Chain,
                                              Shape::SingleFront, Shape::NaNOne, Shape::NaNSparse};
    return shapes;
}

std::string shapeName(Shape shape) {
    switch (shape) {
        case Shape::Uniform: return "uniform";
        case Shape::Layered: return "layered";
        case Shape::Chain: return "chain";
        case Shape::SingleFront: return "front";
        case Shape::NaNOne: return "nan-one";
        case Shape::NaNSparse: return "nan-sparse";
        case Shape::Optimiser: return "nsga2";
    }
    return "?";
}

std::string shapeTitle(Shape shape) {
    switch (shape) {
        case Shape::SingleFront: return "single front";
        case Shape::NaNOne: return "uniform, one NaN";
        case Shape::NaNSparse: return "uniform, NaN in 1 row of 100";
        case Shape::Optimiser: return "NSGA-II";
        default: return shapeName(shape);
    }
}

bool holdsNaN(Shape shape) { return shape == Shape::NaNOne || shape == Shape::NaNSparse; }

bool parseShape(const std::string &text, Shape *shape) {
    for (Shape s : allShapes()) {
        if (shapeName(s) == text) {
            *shape = s;
            return true;
        }
    }
    return false;
}

Workload makeWorkload(Shape shape, int32_t rows, int32_t columns) {
    Workload w{shape, rows, columns, std::vector<double>((size_t)rows * (size_t)columns)};
    // The NaN workloads start from the uniform one's very values, so that the
    // two times compare directly.
    Random random{seedOf(holdsNaN(shape) ? Shape::Uniform : shape, rows, columns)};
    auto set = [&](int32_t r, int32_t m, double v) { w.values[(size_t)r + (size_t)m * (size_t)rows] = v; };
    switch (shape) {
        case Shape::Uniform:
        case Shape::NaNOne:
        case Shape::NaNSparse:
            for (int32_t m = 0; m < columns; ++m)
                for (int32_t r = 0; r < rows; ++r) set(r, m, random.unit());
            break;
        case Shape::Layered: {
            // Layer l is a random sample of the simplex sum(x) = 1 shifted by
            // l/M in every objective, so it lies on sum(x) = 1 + l. Points of
            // one layer never dominate each other and never dominate a point
            // of a lower layer, so there are at most `layers` fronts; the
            // shift makes most points dominated by the layer below, so there
            // are about that many.
            int32_t layers = (int32_t)std::lround(std::sqrt((double)rows));
            if (layers < 1) layers = 1;
            std::vector<int32_t> p = permutation(random, rows);
            std::vector<double> e((size_t)columns);
            for (int32_t r = 0; r < rows; ++r) {
                double sum = 0;
                for (int32_t m = 0; m < columns; ++m) {
                    e[(size_t)m] = -std::log(1.0 - random.unit());
                    sum += e[(size_t)m];
                }
                if (sum == 0) {  // all draws zero: take the simplex's centre
                    for (double &x : e) x = 1;
                    sum = columns;
                }
                double shift = (double)(p[(size_t)r] % layers) / columns;
                for (int32_t m = 0; m < columns; ++m) set(r, m, e[(size_t)m] / sum + shift);
            }
            break;
        }
        case Shape::Chain: {
            // (v, v, ..., v) for v = 1 ... N in shuffled rows: N fronts of one.
            std::vector<int32_t> p = permutation(random, rows);
            for (int32_t r = 0; r < rows; ++r)
                for (int32_t m = 0; m < columns; ++m) set(r, m, (double)p[(size_t)r] + 1);
            break;
        }
        case Shape::Optimiser: break;  // read from a file
        case Shape::SingleFront: {
            // (v, -v, 0, ..., 0) for v = 1 ... N in shuffled rows: one front,
            // and every candidate is compared with every member before it.
            std::vector<int32_t> p = permutation(random, rows);
            for (int32_t r = 0; r < rows; ++r) {
                double v = (double)p[(size_t)r] + 1;
                set(r, 0, v);
                if (columns > 1) set(r, 1, -v);
                for (int32_t m = 2; m < columns; ++m) set(r, m, 0.0);
            }
            break;
        }
    }
    Random where{seedOf(shape, rows, columns)};
    if (shape == Shape::NaNOne) set((int32_t)where.below((uint64_t)rows), 0, std::nan(""));
    if (shape == Shape::NaNSparse) {
        for (int32_t r = 0; r < rows; r += 100) set(r, (int32_t)where.below((uint64_t)columns), std::nan(""));
    }
    return w;
}

bool writeWorkloadFile(const Workload &w, const std::string &path) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    int64_t header[2] = {w.rows, w.columns};
    bool ok = std::fwrite(header, sizeof header, 1, file) == 1;
    std::vector<double> row((size_t)w.columns);
    for (int32_t r = 0; ok && r < w.rows; ++r) {
        for (int32_t m = 0; m < w.columns; ++m) row[(size_t)m] = w.at(r, m);
        ok = std::fwrite(row.data(), sizeof(double), row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && ok;
}

const std::vector<OptimiserRun> &optimiserRuns() {
    static const std::vector<OptimiserRun> runs = {{"zdt1", 2, 200}, {"dtlz2", 3, 400}, {"dtlz2", 5, 400},
                                                   {"dtlz2", 10, 400}};
    return runs;
}

const std::vector<int32_t> &optimiserGenerations() {
    static const std::vector<int32_t> generations = {1, 10, 50, 100, 250};
    return generations;
}

const char *problemOf(int32_t objectives) {
    for (const OptimiserRun &run : optimiserRuns()) {
        if (run.objectives == objectives) return run.problem;
    }
    return "?";
}

std::string populationFile(const std::string &folder, int32_t columns, int32_t generation) {
    return folder + "/" + problemOf(columns) + "_m" + std::to_string(columns) + "_gen" + std::to_string(generation) +
           ".txt";
}

bool readPopulation(const std::string &folder, int32_t columns, int32_t generation, Workload *out,
                    std::string *error) {
    const std::string path = populationFile(folder, columns, generation);
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        rows.emplace_back();
        if (!readNumbers(line, &rows.back()) || (int32_t)rows.back().size() != columns) {
            *error = path + ", line " + std::to_string(rows.size()) + ": not " + std::to_string(columns) + " numbers";
            return false;
        }
    }
    if (rows.empty()) {
        *error = path + " is empty";
        return false;
    }
    *out = Workload{Shape::Optimiser, (int32_t)rows.size(), columns,
                    std::vector<double>(rows.size() * (size_t)columns)};
    for (size_t r = 0; r < rows.size(); ++r)
        for (int32_t m = 0; m < columns; ++m) out->values[r + (size_t)m * rows.size()] = rows[r][(size_t)m];
    return true;
}
