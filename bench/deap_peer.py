#!/usr/bin/env python3
"""Times a DEAP non-dominated sort or NSGA-II selection on one workload.

usage: deap_peer.py WORKLOAD --method nd|log [--runs R] [--once-above S]
       deap_peer.py WORKLOAD --select K [--runs B]
       deap_peer.py --version

WORKLOAD holds int64 N, int64 M, then N x M doubles row by row, in native
byte order. Every objective is minimised. nd is sortNondominated, log is
sortLogNondominated; the sort runs R times, or once when the first run takes
longer than S seconds. --select times selNSGA2(population, K, nd='log') per
call, over B batches of calls that together take at least 2 ms, after one
untimed call. The answer, on standard output, is key=value lines: seconds
(every run's time, or every batch's time per call), one front line per front
of the sort (1-based row numbers), or error.
"""

import argparse
import array
import math
import platform
import struct
import sys
import time

import deap
from deap import base, creator, tools

SORTS = {"nd": tools.sortNondominated, "log": tools.sortLogNondominated}
# Calls in one timed batch take at least this long together, as in the
# benchmark's own per-call timing (bench/calls.cpp, bench/octave_calls.m).
BATCH_SECONDS = 0.002


def read_population(path):
    with open(path, "rb") as source:
        rows, columns = struct.unpack("=qq", source.read(16))
        values = array.array("d")
        values.fromfile(source, rows * columns)
    creator.create("FitnessMin", base.Fitness, weights=(-1.0,) * columns)
    creator.create("Individual", list, fitness=creator.FitnessMin)
    population = []
    for r in range(rows):
        # The individual holds its own row number, so fronts map back to rows.
        one = creator.Individual([r + 1])
        one.fitness.values = tuple(values[r * columns:(r + 1) * columns])
        population.append(one)
    return population


def sort(population, method, runs, once_above):
    seconds = []
    fronts = None
    while len(seconds) < max(1, runs):
        start = time.perf_counter()
        result = SORTS[method](population, len(population))
        seconds.append(time.perf_counter() - start)
        if fronts is None:
            fronts = [[one[0] for one in front] for front in result]
        del result
        if seconds[0] > once_above:
            break
    return seconds, fronts


def select(population, survivors, batches):
    def call():
        tools.selNSGA2(population, survivors, nd="log")
    call()
    start = time.perf_counter()
    call()
    calls = max(1, math.ceil(BATCH_SECONDS / max(time.perf_counter() - start, 1e-9)))
    seconds = []
    for _ in range(max(1, batches)):
        start = time.perf_counter()
        for _ in range(calls):
            call()
        seconds.append((time.perf_counter() - start) / calls)
    return seconds


def main():
    if "--version" in sys.argv[1:]:
        print("DEAP", deap.__version__, "on Python", platform.python_version())
        return 0
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("workload")
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--method", choices=sorted(SORTS))
    mode.add_argument("--select", type=int, metavar="K")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--once-above", type=float, default=1.0)
    options = parser.parse_args()
    # sortLogNondominated recurses once per split and objective.
    sys.setrecursionlimit(1000000)

    try:
        population = read_population(options.workload)
        if options.select is not None:
            if not 0 <= options.select <= len(population):
                parser.error("K must be from 0 to the number of rows")
            seconds, fronts = select(population, options.select, options.runs), []
        else:
            seconds, fronts = sort(population, options.method, options.runs, options.once_above)
        lines = ["seconds=" + " ".join("%.9g" % s for s in seconds)]
        lines += ["front=" + " ".join(str(r) for r in front) for front in fronts]
    except MemoryError:
        lines = ["error=out of memory"]
    except RecursionError:
        lines = ["error=recursion limit"]
    sys.stdout.write("\n".join(lines) + "\n")
    return 0 if not lines[0].startswith("error=") else 3


if __name__ == "__main__":
    sys.exit(main())
