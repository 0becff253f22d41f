// The budget plan: from what a sorter took at smaller N of the same workload
// and M, estimates what it will take at the next N and decides whether it
// runs there at all, so that a full run stays within hours.
#ifndef CALVORIN_BENCH_PLAN_H
#define CALVORIN_BENCH_PLAN_H

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "workload.h"

// What one run of a sorter at n rows showed.
struct Point {
    int32_t n = 0;
    bool ran = false;       // false: skipped, failed or killed
    double seconds = 0;
    double bytes = 0;       // what grows with dominance (pagmo's lists, DEAP's extra peak)
    double baseBytes = 0;   // what grows with N alone (DEAP: its peak before sorting)
};

// How a sorter's time grows with N: Fitted takes the exponent from its last
// two runs (between 1 and 2), Quadratic is for sorts that compare every pair
// whatever the data.
enum class TimeGrowth { Fitted, Quadratic };

// How its memory grows: Untracked (ours and the reference, tiny), PairLists
// (pagmo's lists of dominated points), SquarePlusLinear (DEAP's plain sort),
// Linear (DEAP's logarithmic sort).
enum class MemoryGrowth { Untracked, PairLists, SquarePlusLinear, Linear };

struct Growth {
    TimeGrowth time = TimeGrowth::Fitted;
    MemoryGrowth memory = MemoryGrowth::Untracked;
    int32_t alwaysRunsUpTo = 0;  // runs at any N up to this, whatever came before
};

struct Limits {
    double seconds = 60;     // one run may be expected to take at most this
    double memoryBytes = 0;  // and need at most this; 0: no memory limit
};

struct Estimate {
    double seconds = 0;
    double bytes = 0;
};

struct Decision {
    bool run = true;
    std::string reason;  // why not, short enough for a table cell
};

// The estimate at n rows and m objectives from earlier points, smallest N
// first; the last must have run.
Estimate extrapolate(const std::vector<Point> &earlier, const Growth &growth, int32_t n, int32_t m);

// Whether the sorter runs at n rows, given its earlier points.
Decision decide(const std::vector<Point> &earlier, const Growth &growth, int32_t n, int32_t m, const Limits &limits);

// The points of every sorter on every workload and M seen so far.
class BudgetPlan {
  public:
    explicit BudgetPlan(Limits limits) : limits_(limits) {}

    Decision plan(const std::string &sorter, const Growth &growth, Shape shape, int32_t m, int32_t n) const;
    void record(const std::string &sorter, Shape shape, int32_t m, const Point &point);
    const Limits &limits() const { return limits_; }

  private:
    using Key = std::tuple<std::string, int, int32_t>;
    Limits limits_;
    std::map<Key, std::vector<Point>> history_;
};

#endif
