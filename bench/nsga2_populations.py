#!/usr/bin/env python3
"""Populations from a real optimiser, as benchmark inputs.

usage: nsga2_populations.py FOLDER

Runs DEAP's NSGA-II, as DEAP's own example sets it up (simulated binary
crossover and polynomial mutation, eta 20, crossover probability 0.9,
mutation of each variable with probability 1/n), with a fixed seed, on ZDT1
(2 objectives, 30 variables, 100 individuals) and on DTLZ2 with 3, 5 and 10
objectives (k = 10, 200 individuals). At generations 1, 10, 50, 100 and 250
it writes the population that NSGA-II's selection sorts, the parents and
their offspring together, to FOLDER/PROBLEM_mM_genG.txt: one row of
objective values per line, every objective minimised.
"""

import os
import random
import sys

from deap import base, benchmarks, creator, tools

GENERATIONS = (1, 10, 50, 100, 250)
PROBLEMS = (("zdt1", 2, 100), ("dtlz2", 3, 200), ("dtlz2", 5, 200), ("dtlz2", 10, 200))
SEED = 20240601


def file_name(problem, objectives, generation):
    return "%s_m%d_gen%d.txt" % (problem, objectives, generation)


def run(problem, objectives, size, folder):
    variables = 30 if problem == "zdt1" else objectives + 9
    if problem == "zdt1":
        evaluate = benchmarks.zdt1
    else:
        def evaluate(individual):
            return benchmarks.dtlz2(individual, objectives)
    name = "Fitness%d" % objectives
    if not hasattr(creator, name):
        creator.create(name, base.Fitness, weights=(-1.0,) * objectives)
        creator.create("Individual%d" % objectives, list, fitness=getattr(creator, name))
    individual = getattr(creator, "Individual%d" % objectives)
    random.seed(SEED + objectives)

    toolbox = base.Toolbox()
    toolbox.register("attr_float", random.random)
    toolbox.register("individual", tools.initRepeat, individual, toolbox.attr_float, variables)
    toolbox.register("population", tools.initRepeat, list, toolbox.individual)
    toolbox.register("evaluate", evaluate)
    toolbox.register("mate", tools.cxSimulatedBinaryBounded, low=0.0, up=1.0, eta=20.0)
    toolbox.register("mutate", tools.mutPolynomialBounded, low=0.0, up=1.0, eta=20.0, indpb=1.0 / variables)
    toolbox.register("select", tools.selNSGA2)

    population = toolbox.population(n=size)
    for one in population:
        one.fitness.values = toolbox.evaluate(one)
    population = toolbox.select(population, len(population))
    for generation in range(1, max(GENERATIONS) + 1):
        offspring = [toolbox.clone(one) for one in tools.selTournamentDCD(population, len(population))]
        for first, second in zip(offspring[::2], offspring[1::2]):
            if random.random() <= 0.9:
                toolbox.mate(first, second)
            toolbox.mutate(first)
            toolbox.mutate(second)
            del first.fitness.values, second.fitness.values
        for one in offspring:
            if not one.fitness.valid:
                one.fitness.values = toolbox.evaluate(one)
        combined = population + offspring
        if generation in GENERATIONS:
            path = os.path.join(folder, file_name(problem, objectives, generation))
            with open(path + ".part", "w") as target:
                for one in combined:
                    target.write(" ".join(repr(v) for v in one.fitness.values) + "\n")
            os.replace(path + ".part", path)
        population = toolbox.select(combined, size)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for problem, objectives, size in PROBLEMS:
        run(problem, objectives, size, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
