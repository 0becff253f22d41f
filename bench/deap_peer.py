#!/usr/bin/env python3
"""Times one of DEAP's non-dominated sorts on one benchmark workload.

usage: deap_peer.py WORKLOAD --method nd|log [--runs R] [--once-above S]
       deap_peer.py --version

WORKLOAD holds int64 N, int64 M, then N x M doubles row by row, in native
byte order. Every objective is minimised. nd is sortNondominated, log is
sortLogNondominated. The sort runs R times, or once when the first run takes
longer than S seconds. The answer, on standard output, is key=value lines:
seconds (every run), base_bytes (the peak before sorting), bytes (the peak's
growth while sorting), one front line per front (1-based row numbers), or
error.
"""

import argparse
import array
import platform
import resource
import struct
import sys
import time

import deap
from deap import base, creator, tools

SORTS = {"nd": tools.sortNondominated, "log": tools.sortLogNondominated}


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


def peak_kib():
    # VmHWM is this address space's own peak; ru_maxrss would also count the
    # copy of the parent that ran between fork and exec.
    try:
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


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


def main():
    if "--version" in sys.argv[1:]:
        print("DEAP", deap.__version__, "on Python", platform.python_version())
        return 0
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("workload")
    parser.add_argument("--method", choices=sorted(SORTS), required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--once-above", type=float, default=1.0)
    options = parser.parse_args()
    # sortLogNondominated recurses once per split and objective.
    sys.setrecursionlimit(1000000)

    try:
        population = read_population(options.workload)
        before = peak_kib()
        seconds, fronts = sort(population, options.method, options.runs, options.once_above)
        lines = ["seconds=" + " ".join("%.9g" % s for s in seconds),
                 "base_bytes=%d" % (before * 1024),
                 "bytes=%d" % ((peak_kib() - before) * 1024)]
        lines += ["front=" + " ".join(str(r) for r in front) for front in fronts]
    except MemoryError:
        lines = ["error=out of memory"]
    except RecursionError:
        lines = ["error=recursion limit"]
    sys.stdout.write("\n".join(lines) + "\n")
    return 0 if not lines[0].startswith("error=") else 3


if __name__ == "__main__":
    sys.exit(main())
