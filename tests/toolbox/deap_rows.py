"""Rows of objective values as DEAP individuals, for the peer scripts here."""

from deap import base, creator


def individuals(values, columns):
    """One individual per row of values, every objective minimised; each
    holds its own row number, 1-based."""
    name = "FitnessMin%d" % columns
    if not hasattr(creator, name):
        creator.create(name, base.Fitness, weights=(-1.0,) * columns)
        creator.create("Individual%d" % columns, list, fitness=getattr(creator, name))
    individual = getattr(creator, "Individual%d" % columns)
    population = []
    for r, row in enumerate(values):
        one = individual([r + 1])
        one.fitness.values = tuple(row)
        population.append(one)
    return population
