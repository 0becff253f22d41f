#include "plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Below this a time is mostly noise, too unsteady to fit an exponent to.
const double kFittableSeconds = 0.005;

double timeExponent(const std::vector<Point> &earlier, TimeGrowth growth) {
    if (growth == TimeGrowth::Quadratic || earlier.size() < 2) return 2;
    const Point &last = earlier.back();
    const Point &before = earlier[earlier.size() - 2];
    double exponent = 2;
    if (before.ran && before.seconds >= kFittableSeconds && last.seconds >= kFittableSeconds && last.n > before.n)
        exponent = std::log(last.seconds / before.seconds) / std::log((double)last.n / before.n);
    // No sort here is better than linear or worse than quadratic in N.
    return std::min(2.0, std::max(1.0, exponent));
}

double memoryAt(const Point &last, MemoryGrowth growth, double ratio, int32_t n, int32_t m) {
    switch (growth) {
        case MemoryGrowth::Untracked: return 0;
        case MemoryGrowth::PairLists:
            // The lists grow with the dominating pairs; the slack covers
            // vector growth and the points themselves.
            return 2 * last.bytes * ratio * ratio + (double)n * (m * 8 + 128);
        case MemoryGrowth::SquarePlusLinear: return last.bytes * ratio * ratio + last.baseBytes * ratio;
        case MemoryGrowth::Linear: return (last.bytes + last.baseBytes) * ratio;
    }
    return 0;
}

std::string skipped(const char *format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

Estimate extrapolate(const std::vector<Point> &earlier, const Growth &growth, int32_t n, int32_t m) {
    const Point &last = earlier.back();
    double ratio = (double)n / last.n;
    Estimate e;
    e.seconds = last.seconds * std::pow(ratio, timeExponent(earlier, growth.time));
    e.bytes = memoryAt(last, growth.memory, ratio, n, m);
    return e;
}

Decision decide(const std::vector<Point> &earlier, const Growth &growth, int32_t n, int32_t m, const Limits &limits) {
    if (n <= growth.alwaysRunsUpTo || earlier.empty()) return {};
    const Point &last = earlier.back();
    // Whatever stopped it at a smaller N would stop it here too.
    if (!last.ran) return {false, "over budget at N=" + std::to_string(last.n)};
    if (n <= last.n) return {};
    Estimate e = extrapolate(earlier, growth, n, m);
    if (e.seconds > limits.seconds) return {false, skipped("est. %.0f s", e.seconds)};
    if (limits.memoryBytes > 0 && e.bytes > limits.memoryBytes)
        return {false, skipped("est. %.1f GiB", e.bytes / (1 << 30))};
    return {};
}

Decision BudgetPlan::plan(const std::string &sorter, const Growth &growth, Shape shape, int32_t m, int32_t n) const {
    auto it = history_.find(Key{sorter, (int)shape, m});
    static const std::vector<Point> none;
    return decide(it == history_.end() ? none : it->second, growth, n, m, limits_);
}

void BudgetPlan::record(const std::string &sorter, Shape shape, int32_t m, const Point &point) {
    history_[Key{sorter, (int)shape, m}].push_back(point);
}
