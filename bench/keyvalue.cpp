#include "keyvalue.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

bool readKeyValues(const std::string &text, KeyValues *out) {
    out->clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) return false;
        out->emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return true;
}

const std::string *valueOf(const KeyValues &lines, const std::string &key) {
    for (const auto &line : lines) {
        if (line.first == key) return &line.second;
    }
    return nullptr;
}

bool readNumber(const std::string &text, double *out) {
    // strtod alone would also take leading blanks, hexadecimal, "inf" and
    // "nan", and stop quietly at a stray letter.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char *end = nullptr;
    *out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(*out);
}

bool readNumbers(const std::string &text, std::vector<double> *out) {
    out->clear();
    if (text.empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t blank = text.find(' ', start);
        double value;
        if (!readNumber(text.substr(start, blank - start), &value)) return false;
        out->push_back(value);
        if (blank == std::string::npos) return true;
        start = blank + 1;
    }
}

bool readRowNumbers(const std::string &text, int32_t rows, std::vector<int32_t> *out) {
    std::vector<double> values;
    if (!readNumbers(text, &values)) return false;
    out->clear();
    for (double v : values) {
        if (!(v >= 1 && v <= rows && v == std::floor(v))) return false;
        out->push_back((int32_t)v);
    }
    return true;
}
