// The MATLAB function calvorin_ranks: rank = calvorin_ranks(fronts), the
// front number of every row. Arguments and refusals as arguments.h reads
// them; the core numbers the rows (calvorinRankFronts).
#include "arguments.h"

namespace {

const Gateway ranking = {"calvorin_ranks", "ranks", "out of memory: the fronts could not be numbered"};

}  // namespace

extern "C" CALVORIN_EXPORT void mexFunction(int outputCount, mxArray *outputs[], int inputCount,
                                            const mxArray *inputs[]) {
    if (inputCount != 1) {
        refuse(&ranking, "inputs", "one input is required, FRONTS, the first output of Calvorin");
        return;
    }
    if (outputCount > 1) {
        refuse(&ranking, "outputs", "there is one output, RANK");
        return;
    }
    GivenFronts fronts;
    if (!readFronts(&ranking, inputs[0], &fronts)) return;
    outputs[0] = doubleColumn(fronts.rank, fronts.rows);
    closeFronts(&fronts);
}
