"""Writes the NSGA-III cases that the core's niching test holds against DEAP.

Each case is a set of rows S_t (whole fronts, then the cut front) with
reference directions, and what DEAP's selNSGA3 steps make of it: the ideal
and worst points, the extreme points, the normalisation's intercepts, and
each row's niche and distance to its reference line. Every case has its
least value 0 in each objective: there DEAP's normalisation, which subtracts
the ideal point from intercepts already measured from it, agrees with the
paper's.

    python3 tests/core/deap_niching.py > tests/data/niching_cases.txt
"""
import sys

import numpy
from deap.tools import emo


def number(x):
    return repr(float(x))


def line(values):
    return " ".join(number(v) for v in values)


def case(out, name, fitnesses, cut, reference, memory=None):
    fitnesses = numpy.asarray(fitnesses, dtype=float)
    fitnesses = fitnesses - fitnesses.min(axis=0)
    rows, columns = fitnesses.shape
    best = fitnesses.min(axis=0)
    worst = fitnesses.max(axis=0)
    previous = None
    if memory is not None:
        best = numpy.minimum(best, memory[0])
        worst = numpy.maximum(worst, memory[1])
        previous = memory[2]
    extremes = emo.find_extreme_points(fitnesses, best, previous)
    front_worst = fitnesses.max(axis=0)
    intercepts = emo.find_intercepts(extremes, best, worst, front_worst)
    niches, distances = emo.associate_to_niche(fitnesses, reference, best, intercepts)
    out.write("case %s\n" % name)
    out.write("size %d %d %d %d\n" % (columns, rows, cut, len(reference)))
    for row in fitnesses:
        out.write("row %s\n" % line(row))
    for z in reference:
        out.write("reference %s\n" % line(z))
    if memory is not None:
        out.write("memory ideal %s\n" % line(memory[0]))
        out.write("memory worst %s\n" % line(memory[1]))
        for e in memory[2]:
            out.write("memory extreme %s\n" % line(e))
    out.write("ideal %s\n" % line(best))
    out.write("worst %s\n" % line(worst))
    for e in extremes:
        out.write("extreme %s\n" % line(e))
    out.write("divisor %s\n" % line(intercepts))
    out.write("niche %s\n" % " ".join(str(int(n)) for n in niches))
    out.write("distance %s\n" % line(distances))
    out.write("end\n")


def main():
    random = numpy.random.RandomState(20261226)
    out = sys.stdout
    out.write("# NSGA-III steps as DEAP %s computes them (tests/core/deap_niching.py)\n" % emo.__name__)
    for columns, p, rows in ((2, 12, 30), (3, 12, 91), (3, 4, 40), (5, 4, 70), (8, 3, 120), (10, 3, 150)):
        reference = emo.uniform_reference_points(columns, p)
        # Points near the unit simplex, as a converging population has them.
        points = random.dirichlet(numpy.ones(columns), rows) * random.uniform(1, 3, (rows, 1))
        case(out, "simplex_%d" % columns, points, rows // 2, reference)
        # Spread out, on scales that differ by objective.
        scaled = random.uniform(0, 1, (rows, columns)) * numpy.logspace(0, 3, columns)
        case(out, "scaled_%d" % columns, scaled, rows // 3, reference)
    reference = emo.uniform_reference_points(3, 6)
    # Every row on one line: the extreme points coincide, no hyperplane.
    t = numpy.linspace(0, 1, 12)[:, None]
    case(out, "dependent", numpy.hstack([t, 2 * t, 3 * t]), 6, reference)
    # The extreme points' hyperplane meets an axis beyond the worst point.
    tilted = numpy.array([[0, 0, 1.0], [1.0, 0, 0.9], [0, 1.0, 0.9], [0.6, 0.6, 0.05], [0.2, 0.3, 0.5]])
    case(out, "outside", tilted, 3, reference)
    # Duplicate rows, and one row alone.
    twice = numpy.repeat(random.uniform(0, 1, (5, 3)), 2, axis=0)
    case(out, "duplicates", twice, 4, reference)

    # A generation with memory: the extremes of an earlier one compete.
    points = random.dirichlet(numpy.ones(3), 30) * 2
    earlier = (numpy.zeros(3), numpy.array([4.0, 4.0, 4.0]),
               numpy.array([[1.5, 0.001, 0.002], [0.003, 1.4, 0.001], [0.002, 0.001, 1.2]]))
    case(out, "memory", points, 10, reference, earlier)


if __name__ == "__main__":
    main()
