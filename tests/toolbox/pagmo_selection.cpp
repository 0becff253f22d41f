// pagmo's NSGA-II steps on populations the Octave peer test wrote: for each,
// its non-dominated sort, crowding_distance per front (members in ascending
// row order) and select_best_N_mo.
//
// usage: pagmo_selection POPULATIONS OUTPUT
//   POPULATIONS: "population N M n" and then N lines of M values, for each
//   population. OUTPUT, for each: "population i", "rank" and "crowding" with
//   one value per row, "refused" with the rows of the fronts crowding_distance
//   refuses (fewer than two members; their crowding is nan), "chosen" with the
//   n row numbers select_best_N_mo returns, and "chosen_by" with the crowding
//   distance it chooses by: crowding_distance of each front in the sort's own
//   member order. Row numbers are 1-based.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <pagmo/types.hpp>
#include <pagmo/utils/multi_objective.hpp>

namespace {

void writeValues(std::FILE *out, const char *name, const std::vector<double> &values) {
    std::fprintf(out, "%s", name);
    for (double v : values) std::fprintf(out, " %.17g", v);
    std::fprintf(out, "\n");
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pagmo_selection POPULATIONS OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::FILE *out = std::fopen(argv[2], "w");
    if (!in || !out) {
        std::fprintf(stderr, "pagmo_selection: cannot open the files\n");
        return 2;
    }
    std::string word;
    int index = 0;
    while (in >> word) {
        std::size_t N = 0, M = 0, n = 0;
        if (word != "population" || !(in >> N >> M >> n)) {
            std::fprintf(stderr, "pagmo_selection: population %d is malformed\n", index + 1);
            return 2;
        }
        std::vector<pagmo::vector_double> points(N, pagmo::vector_double(M));
        for (auto &point : points) {
            for (auto &value : point) {
                // strtod reads inf, -inf and -0 as Octave writes them.
                std::string text;
                in >> text;
                value = std::strtod(text.c_str(), nullptr);
            }
        }
        ++index;
        auto fronts = std::get<0>(pagmo::fast_non_dominated_sorting(points));
        const double none = std::numeric_limits<double>::quiet_NaN();
        std::vector<double> rank(N), crowding(N, none), chosenBy(N, none);
        std::vector<double> refused;
        for (std::size_t k = 0; k < fronts.size(); ++k) {
            for (auto r : fronts[k]) rank[r] = static_cast<double>(k + 1);
            if (fronts[k].size() < 2) {
                // crowding_distance throws std::invalid_argument here.
                bool threw = false;
                try {
                    pagmo::crowding_distance({points[fronts[k][0]]});
                } catch (const std::invalid_argument &) {
                    threw = true;
                }
                if (!threw) {
                    std::fprintf(stderr, "pagmo_selection: crowding_distance took a front of one member\n");
                    return 1;
                }
                refused.push_back(static_cast<double>(fronts[k][0] + 1));
                continue;
            }
            auto measure = [&](const std::vector<pagmo::pop_size_t> &members, std::vector<double> &into) {
                std::vector<pagmo::vector_double> front;
                for (auto r : members) front.push_back(points[r]);
                auto d = pagmo::crowding_distance(front);
                for (std::size_t i = 0; i < members.size(); ++i) into[members[i]] = d[i];
            };
            measure(fronts[k], chosenBy);
            auto ascending = fronts[k];
            std::sort(ascending.begin(), ascending.end());
            measure(ascending, crowding);
        }
        std::vector<double> chosen;
        for (auto r : pagmo::select_best_N_mo(points, n)) chosen.push_back(static_cast<double>(r + 1));
        std::fprintf(out, "population %d\n", index);
        writeValues(out, "rank", rank);
        writeValues(out, "crowding", crowding);
        writeValues(out, "refused", refused);
        writeValues(out, "chosen", chosen);
        writeValues(out, "chosen_by", chosenBy);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
