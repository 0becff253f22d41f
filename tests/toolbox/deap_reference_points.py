"""Prints DEAP's reference points for M objectives and one or two numbers of
divisions, one point a line: one layer, or two (scaling 1 and 0.5) one after
the other.  Usage: deap_reference_points.py M P [P2]"""
import sys

import numpy
from deap.tools import emo

columns = int(sys.argv[1])
layers = [emo.uniform_reference_points(columns, int(sys.argv[2]))]
if len(sys.argv) > 3:
    layers.append(emo.uniform_reference_points(columns, int(sys.argv[3]), 0.5))
for point in numpy.concatenate(layers):
    print(" ".join(repr(float(z)) for z in point))
