#!/usr/bin/env python3
"""Times DEAP's non-dominated sorts on one benchmark workload.

usage: deap_peer.py WORKLOAD OUTPUT [--methods nd,log] [--runs R] [--once-above S]

WORKLOAD holds int64 N, int64 M, then N x M doubles row by row, in native
byte order. Every objective is minimised. Methods: nd is sortNondominated,
log is sortLogNondominated. Each sort runs R times, or once when the first
run takes longer than S seconds. OUTPUT receives JSON:

  {"deap": version, "python": version, "rssBeforeKiB": peak before sorting,
   "results": [{"method": "nd", "seconds": [...], "rssAfterKiB": peak after,
                "fronts": [[1-based row numbers of front 0], ...]}, ...],
   "error": null or a message}
"""

import argparse
import array
import json
import platform
import resource
import struct
import sys
import time

import deap
from deap import base, creator, tools

SORTS = {"nd": tools.sortNondominated, "log": tools.sortLogNondominated}


def read_population(path, individual):
    with open(path, "rb") as source:
        rows, columns = struct.unpack("=qq", source.read(16))
        values = array.array("d")
        values.fromfile(source, rows * columns)
    population = []
    for r in range(rows):
        # The individual holds its own row number, so fronts map back to rows.
        one = individual([r + 1])
        one.fitness.values = tuple(values[r * columns:(r + 1) * columns])
        population.append(one)
    return columns, population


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("workload")
    parser.add_argument("output")
    parser.add_argument("--methods", default="nd,log")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--once-above", type=float, default=1.0)
    options = parser.parse_args()
    # sortLogNondominated recurses once per split and objective.
    sys.setrecursionlimit(1000000)

    report = {"deap": deap.__version__, "python": platform.python_version(), "results": [], "error": None}
    try:
        with open(options.workload, "rb") as source:
            columns = struct.unpack("=qq", source.read(16))[1]
        creator.create("FitnessMin", base.Fitness, weights=(-1.0,) * columns)
        creator.create("Individual", list, fitness=creator.FitnessMin)
        _, population = read_population(options.workload, creator.Individual)
        report["rssBeforeKiB"] = peak_kib()
        for method in options.methods.split(","):
            sort = SORTS[method]
            seconds = []
            fronts = None
            while len(seconds) < max(1, options.runs):
                start = time.perf_counter()
                result = sort(population, len(population))
                seconds.append(time.perf_counter() - start)
                if fronts is None:
                    fronts = [[one[0] for one in front] for front in result]
                del result
                if seconds[0] > options.once_above:
                    break
            report["results"].append(
                {"method": method, "seconds": seconds, "rssAfterKiB": peak_kib(), "fronts": fronts})
    except MemoryError:
        report["error"] = "out of memory"
    except RecursionError:
        report["error"] = "recursion limit"
    with open(options.output, "w") as target:
        json.dump(report, target, separators=(",", ":"))
    return 0 if report["error"] is None else 3


if __name__ == "__main__":
    sys.exit(main())
