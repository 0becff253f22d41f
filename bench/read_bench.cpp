// Times readPopulation on generated text: rows x columns random values with
// 17 significant digits, the worst case for the number parser.
//   calvorin_read_bench [rows] [columns]...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "reader.h"

namespace {

std::string generate(long rows, long columns) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::string text;
    char number[32];
    for (long r = 0; r < rows; ++r) {
        for (long m = 0; m < columns; ++m) {
            int size = std::snprintf(number, sizeof number, "%.17g", uniform(random));
            text.append(number, static_cast<size_t>(size));
            text += m + 1 < columns ? ' ' : '\n';
        }
    }
    return text;
}

void measure(long rows, long columns) {
    std::string text = generate(rows, columns);
    std::FILE *in = fmemopen(text.data(), text.size(), "r");
    auto start = std::chrono::steady_clock::now();
    Matrix matrix = readPopulation(in, "generated text");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(in);
    std::printf("%ld rows x %ld columns (%.1f MB): %.3f s, %.0f MB/s\n", static_cast<long>(matrix.rows),
                static_cast<long>(matrix.columns), text.size() / 1e6, seconds, text.size() / 1e6 / seconds);
}

}  // namespace

int main(int argc, char **argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    if (argc <= 2) {
        measure(rows, 2);
        measure(rows, 10);
    }
    for (int i = 2; i < argc; ++i) measure(rows, std::atol(argv[i]));
    return 0;
}
