// The MATLAB function calvorin_crowding: [d, rank] = calvorin_crowding(P,
// fronts), every row's crowding distance within its own front and its front
// number. Arguments and refusals as arguments.h reads them, FRONTS first as
// 1.1.0 checked them; the core ranks the rows and measures the distances.
#include "arguments.h"

namespace {

const Gateway crowding = {"calvorin_crowding", "crowding",
                          "out of memory: the crowding distances could not be measured"};

}  // namespace

extern "C" CALVORIN_EXPORT void mexFunction(int outputCount, mxArray *outputs[], int inputCount,
                                            const mxArray *inputs[]) {
    if (inputCount != 2) {
        refuse(&crowding, "inputs", "two inputs are required, the population P and its fronts FRONTS");
        return;
    }
    if (outputCount > 2) {
        refuse(&crowding, "outputs", "there are two outputs at most, D and RANK");
        return;
    }
    GivenFronts fronts;
    if (!readFronts(&crowding, inputs[1], &fronts)) return;
    Population population;
    if (!readPopulation(inputs[0], &population)) {
        closeFronts(&fronts);
        refuse(&crowding, "population", populationText);
        return;
    }
    if (population.rows != fronts.rows) {
        Message text;
        text << "P has " << population.rows << " rows but FRONTS holds " << fronts.rows << " row numbers";
        closeFronts(&fronts);
        refuse(&crowding, "rowCount", text.value());
        return;
    }

    // The core writes straight into D, which a failure leaves nothing of.
    mxArray *distance = mxCreateDoubleMatrix((mwSize)(int64_t)fronts.rows, 1, mxREAL);
    if (!calvorinCrowding(population.values, population.rows, population.columns, fronts.rank,
                          fronts.list.frontCount, mxGetPr(distance))) {
        mxDestroyArray(distance);
        closeFronts(&fronts);
        refuseMemory(&crowding);
        return;
    }
    outputs[0] = distance;
    if (outputCount == 2) outputs[1] = doubleColumn(fronts.rank, fronts.rows);
    closeFronts(&fronts);
}
