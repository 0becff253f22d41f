#!/usr/bin/env python3
"""The NSGA-III table of IGD from bench/nsga3_igd.sh's lines, beside the
paper's (Deb and Jain 2014, Table III: best, median and worst over 20 runs).

usage: nsga3_table.py IGD_LINES
"""
import statistics
import sys

# Deb and Jain (2014), NSGA-III's IGD on DTLZ1 and DTLZ2: (best, median, worst).
PAPER = {
    ("DTLZ1", 3): (4.880e-4, 1.308e-3, 4.880e-3),
    ("DTLZ1", 5): (5.116e-4, 9.799e-4, 1.979e-3),
    ("DTLZ1", 8): (2.044e-3, 3.979e-3, 8.721e-3),
    ("DTLZ1", 10): (2.215e-3, 3.462e-3, 6.869e-3),
    ("DTLZ2", 3): (1.262e-3, 1.357e-3, 2.114e-3),
    ("DTLZ2", 5): (4.254e-3, 4.982e-3, 5.862e-3),
    ("DTLZ2", 8): (1.371e-2, 1.571e-2, 1.811e-2),
    ("DTLZ2", 10): (1.350e-2, 1.528e-2, 1.697e-2),
}


def summary(values):
    if not values:
        return "-", None
    median = statistics.median(values)
    return "%.3e / %.3e / %.3e (%d)" % (min(values), median, max(values), len(values)), median


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    runs = {}
    with open(sys.argv[1], errors="replace") as source:
        for line in source:
            words = line.replace("\0", "").split()
            if len(words) == 5 and words[0] in ("ours", "deap"):
                runs[(words[0], words[1], int(words[2]), int(words[3]))] = float(words[4])
    print("| problem | M | paper: best / median / worst | ours: best / median / worst (runs) "
          "| DEAP: best / median / worst (runs) | ours' median in the paper's range | ours' median <= DEAP's |")
    print("|---|---|---|---|---|---|---|")
    for (problem, m), paper in PAPER.items():
        ours, our_median = summary([v for k, v in runs.items() if k[:3] == ("ours", problem, m)])
        deap, deap_median = summary([v for k, v in runs.items() if k[:3] == ("deap", problem, m)])
        within = "-" if our_median is None else ("yes" if paper[0] <= our_median <= paper[2] else "no")
        better = "-" if our_median is None or deap_median is None else ("yes" if our_median <= deap_median else "no")
        print("| %s | %d | %.3e / %.3e / %.3e | %s | %s | %s | %s |" % ((problem, m) + paper + (ours, deap, within,
                                                                                              better)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
