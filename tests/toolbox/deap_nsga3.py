#!/usr/bin/env python3
"""DEAP's selNSGA3 on populations the Octave NSGA-III test wrote.

usage: deap_nsga3.py POPULATIONS OUTPUT

POPULATIONS holds, for each population, "population N M n H memory" and
then N lines of M objective values, H lines of reference directions and,
when memory is 1, the memory of a previous generation: a line with its
ideal point, one with its worst point and M lines of extreme points.

OUTPUT receives, for each: "population i", then "rank" (every row's front
number by sortNondominated), "niche" and "distance" (each row's reference
line, 1-based, and its distance to it, as selNSGA3 associates the rows it
considers; 0 and inf for the others), and the memory selNSGA3 returns:
"ideal", "worst" and one "extreme" line for each objective.
"""

import sys

import numpy
from deap import tools
from deap.tools import emo

import deap_rows


def read_populations(path):
    with open(path) as source:
        words = source.read().split()
    at = 0

    def take(count):
        nonlocal at
        values = [float(w) for w in words[at:at + count]]
        at += count
        return values

    while at < len(words):
        if words[at] != "population":
            raise ValueError("malformed population file")
        rows, columns, survivors, directions, memory = (int(w) for w in words[at + 1:at + 6])
        at += 6
        values = numpy.array(take(rows * columns)).reshape(rows, columns)
        reference = numpy.array(take(directions * columns)).reshape(directions, columns)
        previous = None
        if memory:
            ideal = numpy.array(take(columns)).reshape(1, columns)
            worst = numpy.array(take(columns)).reshape(1, columns)
            extremes = numpy.array(take(columns * columns)).reshape(columns, columns)
            previous = (ideal, worst, extremes)
        yield columns, survivors, values, reference, previous


def line(name, values):
    return name + " " + " ".join(repr(float(v)) for v in values)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    lines = []
    for index, (columns, survivors, values, reference, previous) in enumerate(read_populations(sys.argv[1]), 1):
        # Each individual holds its own row number.
        population = deap_rows.individuals(values, columns)
        rows = len(population)
        rank = [0] * rows
        for k, front in enumerate(tools.sortNondominated(population, rows), 1):
            for one in front:
                rank[one[0] - 1] = k
        memory = {}
        if previous is not None:
            memory = dict(best_point=previous[0], worst_point=previous[1], extreme_points=previous[2])
        _, returned = tools.selNSGA3(population, survivors, reference, nd="standard", return_memory=True, **memory)

        # The association, as selNSGA3 makes it on the rows it considers.
        fronts = tools.sortNondominated(population, survivors)
        considered = [one for front in fronts for one in front]
        fitnesses = numpy.array([one.fitness.values for one in considered])
        best, worst = fitnesses.min(axis=0), fitnesses.max(axis=0)
        if previous is not None:
            best = numpy.minimum(best, previous[0][0])
            worst = numpy.maximum(worst, previous[1][0])
        extremes = emo.find_extreme_points(fitnesses, best, None if previous is None else previous[2])
        intercepts = emo.find_intercepts(extremes, best, worst, fitnesses.max(axis=0))
        niches, distances = emo.associate_to_niche(fitnesses, reference, best, intercepts)
        niche = [0] * rows
        distance = [float("inf")] * rows
        for one, j, d in zip(considered, niches, distances):
            niche[one[0] - 1] = int(j) + 1
            distance[one[0] - 1] = d

        lines.append("population %d" % index)
        lines.append(line("rank", rank))
        lines.append(line("niche", niche))
        lines.append(line("distance", distance))
        lines.append(line("ideal", returned.best_point))
        lines.append(line("worst", returned.worst_point))
        for e in returned.extreme_points:
            lines.append(line("extreme", e))
    with open(sys.argv[2], "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
