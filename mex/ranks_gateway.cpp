// The MATLAB function calvorin_ranks: rank = calvorin_ranks(fronts), the
// front number of every row. Arguments and refusals as arguments.h reads
// them, numbered in one pass over the members as they are read.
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
    mxArray *rank = rankColumn(&ranking, inputs[0]);
    if (rank != nullptr) outputs[0] = rank;
}
