#!/usr/bin/env python3
"""The NSGA-III table of IGD from bench/nsga3_igd.sh's lines, beside the
paper's (Deb and Jain 2014, Table III: best, median and worst over 20 runs).

Twenty runs leave a median uncertain by more than the gaps between the
implementations, so beside "ours' median <= DEAP's" stands the one-sided
Mann-Whitney test of whether ours' runs are worse than DEAP's: the chance of
so large a lead for DEAP if both came from one distribution (normal
approximation; under 0.05, ours are worse).

When the lines hold runs of DEAP with the paper's niching in place of its
own ("deap-paper"), a second table sets the three side by side.

usage: nsga3_table.py IGD_LINES
"""
import math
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


def worse_chance(ours, deap):
    """One-sided p of the Mann-Whitney U test that ours' values run larger."""
    if not ours or not deap:
        return None
    larger = sum(1.0 if a > b else 0.5 if a == b else 0.0 for a in ours for b in deap)
    n, m = len(ours), len(deap)
    spread = math.sqrt(n * m * (n + m + 1) / 12.0)
    return 0.5 * math.erfc((larger - n * m / 2.0) / spread / math.sqrt(2.0))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    runs = {}
    with open(sys.argv[1], errors="replace") as source:
        for line in source:
            words = line.replace("\0", "").split()
            if len(words) == 5 and words[0] in ("ours", "deap", "deap-paper"):
                runs[(words[0], words[1], int(words[2]), int(words[3]))] = float(words[4])
    print("| problem | M | paper: best / median / worst | ours: best / median / worst (runs) "
          "| DEAP: best / median / worst (runs) | ours' median in the paper's range | ours' median <= DEAP's "
          "| p, ours worse than DEAP |")
    print("|---|---|---|---|---|---|---|---|")
    for (problem, m), paper in PAPER.items():
        our_runs = [v for k, v in runs.items() if k[:3] == ("ours", problem, m)]
        deap_runs = [v for k, v in runs.items() if k[:3] == ("deap", problem, m)]
        ours, our_median = summary(our_runs)
        deap, deap_median = summary(deap_runs)
        chance = worse_chance(our_runs, deap_runs)
        within = "-" if our_median is None else ("yes" if paper[0] <= our_median <= paper[2] else "no")
        better = "-" if our_median is None or deap_median is None else ("yes" if our_median <= deap_median else "no")
        print("| %s | %d | %.3e / %.3e / %.3e | %s | %s | %s | %s | %s |" %
              ((problem, m) + paper + (ours, deap, within, better, "-" if chance is None else "%.2f" % chance)))
    rows = sorted({k[1:3] for k in runs if k[0] == "deap-paper"})
    if rows:
        print()
        print("| problem | M | ours: median (runs) | DEAP: median (runs) | DEAP, the paper's niching: median (runs) "
              "| p, ours worse than DEAP | p, ours worse than DEAP with the paper's niching "
              "| p, DEAP with the paper's niching worse than DEAP |")
        print("|---|---|---|---|---|---|---|---|")
        for problem, m in rows:
            got = {who: [v for k, v in runs.items() if k[:3] == (who, problem, m)]
                   for who in ("ours", "deap", "deap-paper")}
            medians = ["%.3e (%d)" % (statistics.median(v), len(v)) if v else "-" for v in got.values()]
            chances = [worse_chance(got["ours"], got["deap"]), worse_chance(got["ours"], got["deap-paper"]),
                       worse_chance(got["deap-paper"], got["deap"])]
            print("| %s | %d | %s | %s | %s | %s | %s | %s |" % tuple(
                [problem, m] + medians + ["-" if c is None else "%.2f" % c for c in chances]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
