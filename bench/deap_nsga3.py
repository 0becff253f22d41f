#!/usr/bin/env python3
"""DEAP's NSGA-III on DTLZ1 and DTLZ2, run as examples/nsga3_dtlz.m runs ours,
and DEAP's selNSGA3 timed on given rows.

usage: deap_nsga3.py run PROBLEM M SEED [GENERATIONS]
           prints the inverted generational distance of the final population
           (GENERATIONS: the paper's unless given)
       deap_nsga3.py run-paper PROBLEM M SEED [GENERATIONS]
           the same with the paper's niching in place of DEAP's, which takes
           each row at most once (DEAP 1.3.1 draws a niche's member from all
           of its rows, taken ones included)
       deap_nsga3.py time POPULATION REFERENCE N CALLS
           prints the seconds of one selNSGA3(rows, N, reference) call: the
           median over 7 batches of the mean of CALLS calls (POPULATION and
           REFERENCE: text files, one row a line)

The run follows the paper's settings (Deb and Jain 2014) as the example
does: reference directions by DEAP's uniform_reference_points (the two
layers for 8 and 10 objectives, the inner one halved toward the centre),
random pairing, DEAP's cxSimulatedBinaryBounded (eta 30, every pair) and
mutPolynomialBounded (eta 20, each variable with probability 1/n), and
selNSGA3 with the memory carried from one generation to the next
(selNSGA3WithMemory).
"""

import random
import statistics
import sys
import time

import numpy
from deap import base, benchmarks, creator, tools
from deap.tools import emo

SETTINGS = {3: ([12], 92, (400, 250)), 5: ([6], 212, (600, 350)), 8: ([3, 2], 156, (750, 500)),
            10: ([3, 2], 276, (1000, 750))}


def reference_points(objectives, divisions):
    # As DEAP's own NSGA-III example makes two layers: the inner one scaled by
    # a half toward the centre.
    layers = [tools.uniform_reference_points(objectives, p, s) for p, s in zip(divisions, (1.0, 0.5))]
    return numpy.concatenate(layers, axis=0)


def individual_class(objectives):
    """DEAP's individual of that many objectives, all minimised."""
    name = "FitnessMin%d" % objectives
    if not hasattr(creator, name):
        creator.create(name, base.Fitness, weights=(-1.0,) * objectives)
        creator.create("Individual%d" % objectives, list, fitness=getattr(creator, name))
    return getattr(creator, "Individual%d" % objectives)


def paper_niching(individuals, k, niches, distances, niche_counts):
    """The paper's niching (Deb and Jain 2014, Algorithm 4), to stand in for
    DEAP's: each time a niche of fewest members drawn at random, its nearest
    row taken while it has no member and a random one otherwise, each row at
    most once; a niche with no row left is closed."""
    counts = numpy.array(niche_counts)
    taken = numpy.zeros(len(individuals), dtype=bool)
    open_niches = numpy.zeros(len(counts), dtype=bool)
    open_niches[numpy.unique(niches)] = True
    selected = []
    while len(selected) < k:
        fewest = counts[open_niches].min()
        niche = numpy.random.choice(numpy.flatnonzero(open_niches & (counts == fewest)))
        members = numpy.flatnonzero((niches == niche) & ~taken)
        if len(members) == 0:
            open_niches[niche] = False
            continue
        chosen = members[numpy.argmin(distances[members])] if counts[niche] == 0 else numpy.random.choice(members)
        taken[chosen] = True
        counts[niche] += 1
        selected.append(individuals[chosen])
    return selected


def run(problem, objectives, seed, generations=None):
    divisions, individuals, paper = SETTINGS[objectives]
    if generations is None:
        generations = paper[problem == "DTLZ2"]
    variables = objectives + (4 if problem == "DTLZ1" else 9)
    reference = reference_points(objectives, divisions)
    evaluate = benchmarks.dtlz1 if problem == "DTLZ1" else benchmarks.dtlz2
    individual = individual_class(objectives)
    random.seed(seed)
    # selNSGA3's niching draws from numpy's generator: seeded too, so that a
    # run repeats.
    numpy.random.seed(seed)
    select = tools.selNSGA3WithMemory(reference, nd="standard")
    population = [individual(random.random() for _ in range(variables)) for _ in range(individuals)]
    for one in population:
        one.fitness.values = evaluate(one, objectives)
    for _ in range(generations):
        parents = random.sample(population, len(population))
        offspring = [individual(p) for p in parents]
        for a, b in zip(offspring[::2], offspring[1::2]):
            tools.cxSimulatedBinaryBounded(a, b, eta=30.0, low=0.0, up=1.0)
        for one in offspring:
            tools.mutPolynomialBounded(one, eta=20.0, low=0.0, up=1.0, indpb=1.0 / variables)
            one.fitness.values = evaluate(one, objectives)
        population = select(population + offspring, individuals)
    values = numpy.array([one.fitness.values for one in population])
    if problem == "DTLZ1":
        target = reference / 2
    else:
        target = reference / numpy.linalg.norm(reference, axis=1)[:, None]
    gaps = numpy.sqrt(((target[:, None, :] - values[None, :, :]) ** 2).sum(axis=2)).min(axis=1)
    return gaps.mean()


def time_calls(population, reference, survivors, calls):
    values = numpy.loadtxt(population, ndmin=2)
    reference = numpy.loadtxt(reference, ndmin=2)
    objectives = values.shape[1]
    individual = individual_class(objectives)
    rows = []
    for row in values:
        one = individual([0])
        one.fitness.values = tuple(row)
        rows.append(one)
    batches = []
    for _ in range(7):
        start = time.perf_counter()
        for _ in range(calls):
            tools.selNSGA3(rows, survivors, reference, nd="standard")
        batches.append((time.perf_counter() - start) / calls)
    return statistics.median(batches)


def main():
    if len(sys.argv) in (5, 6) and sys.argv[1] in ("run", "run-paper"):
        if sys.argv[1] == "run-paper":
            emo.niching = paper_niching
        generations = int(sys.argv[5]) if len(sys.argv) == 6 else None
        print(repr(float(run(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), generations))))
        return 0
    if len(sys.argv) == 6 and sys.argv[1] == "time":
        print(repr(time_calls(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
