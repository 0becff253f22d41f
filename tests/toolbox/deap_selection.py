#!/usr/bin/env python3
"""DEAP's NSGA-II steps on populations the Octave peer test wrote.

usage: deap_selection.py POPULATIONS OUTPUT

POPULATIONS holds, for each population, "population N M n" and then N lines
of M values. OUTPUT receives, for each: "population i", "rank" and
"crowding" with one value per row (sortNondominated's fronts, and
assignCrowdingDist on each front with its members in ascending row order),
"chosen" with the n row numbers selNSGA2 returns, and "chosen_by" with
the crowding distance selNSGA2 gave each row ("-" for the rows of fronts it
did not reach). Row numbers are 1-based.
"""

import sys

from deap import tools
from deap.tools.emo import assignCrowdingDist

import deap_rows


def read_populations(path):
    with open(path) as source:
        words = source.read().split()
    at = 0
    while at < len(words):
        if words[at] != "population":
            raise ValueError("malformed population file")
        rows, columns, survivors = (int(w) for w in words[at + 1:at + 4])
        at += 4
        values = [float(w) for w in words[at:at + rows * columns]]
        at += rows * columns
        yield columns, survivors, [values[r * columns:(r + 1) * columns] for r in range(rows)]


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    lines = []
    for index, (columns, survivors, values) in enumerate(read_populations(sys.argv[1]), 1):
        # Each individual holds its own row number.
        population = deap_rows.individuals(values, columns)
        rank = [0] * len(population)
        crowding = [0.0] * len(population)
        for k, front in enumerate(tools.sortNondominated(population, len(population)), 1):
            front = sorted(front, key=lambda one: one[0])
            assignCrowdingDist(front)
            for one in front:
                rank[one[0] - 1] = k
                crowding[one[0] - 1] = one.fitness.crowding_dist
        # selNSGA2 sorts and measures again, on its own fronts in its own
        # member order: the distances it chose by, for the rows it measured.
        for one in population:
            one.fitness.crowding_dist = None
        chosen = [one[0] for one in tools.selNSGA2(population, survivors)]
        chosen_by = [one.fitness.crowding_dist for one in population]
        lines.append("population %d" % index)
        lines.append(" ".join(["rank"] + [str(k) for k in rank]))
        lines.append(" ".join(["crowding"] + [repr(d) for d in crowding]))
        lines.append(" ".join(["chosen"] + [str(r) for r in chosen]))
        lines.append(" ".join(["chosen_by"] + ["-" if d is None else repr(d) for d in chosen_by]))
    with open(sys.argv[2], "w") as target:
        target.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
