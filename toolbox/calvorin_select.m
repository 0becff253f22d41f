function [chosen, rank, d, memory] = calvorin_select(P, n, varargin)
%CALVORIN_SELECT  The N survivors of a population, as NSGA-II chooses them.
%   CHOSEN = CALVORIN_SELECT(P, N) sorts the population P (one row per
%   solution, one column per objective, every objective minimised) as
%   Calvorin does and returns the N-by-1 column CHOSEN of the row numbers
%   of the N survivors: whole fronts in order while they fit, each in
%   ascending row number, then from the first front that does not fit its
%   members by descending crowding distance (equal distances in ascending
%   row number), until N are chosen.
%   [CHOSEN, RANK, D] = CALVORIN_SELECT(P, N) also returns the front number
%   (as calvorin_ranks gives it) and the crowding distance (as
%   calvorin_crowding gives it) of every row of P, for the next
%   generation's tournament.
%
%   [CHOSEN, RANK, D] = CALVORIN_SELECT(P, N, 'Violation', V) chooses under
%   constraints, by NSGA-II's constrained domination. V is an N-by-K real
%   double matrix of constraint values, one row for each row of P (NaN is
%   refused; K may be 0). A row's violation is the sum of its positive
%   entries, in column order; a violation of 0 is feasible. The feasible
%   rows take the first fronts, sorted by Pareto dominance as above; the
%   infeasible rows follow, one front for each distinct violation, in
%   ascending order of violation. Crowding distances are measured within
%   each front as before, and the cut is the same. The name 'Violation'
%   may be written in any case.
%
%   [CHOSEN, RANK, D, MEMORY] = CALVORIN_SELECT(P, N, 'Reference', Z)
%   chooses as NSGA-III does (Deb and Jain, 2014), with the reference
%   directions Z (H-by-M, one a row, nonnegative and none all zeros; see
%   calvorin_reference_points). The fronts and the whole fronts are as
%   above; S, the rows considered, is the whole fronts and the cut front.
%   The objectives are normalised: translated by the ideal point (the least
%   value of each objective), divided by the intercepts of the hyperplane
%   through the extreme points (for objective i the point least by
%   max((f - ideal) ./ w) with w(i) = 1 and 1e-6 elsewhere); when those
%   points are linearly dependent the worst point stands for the
%   intercepts, and when the hyperplane meets an axis beyond the worst
%   point or within 1e-6 of the ideal, the greatest value in S does. Each
%   row of S is associated with the reference line nearest to it, and D
%   holds that distance (Inf for the rows behind the cut front). Then,
%   until N are chosen, the reference lines with the fewest members (rows
%   of whole fronts and rows taken) among those that still hold rows of
%   the cut front are visited in a random order, each taking its row
%   nearest to the line while it has no member, else a random one of its
%   rows; rows with Inf or NaN have no line and come last, in ascending
%   row number. The random numbers, 2 * N of them, come from rand(2 * N, 1)
%   of MATLAB's or Octave's own generator: seeding it (rng(s) in MATLAB,
%   rand('seed', s) in Octave) reproduces the choice.
%   MEMORY is a struct with the fields ideal and worst (1-by-M) and
%   extremes (M-by-M, row i the extreme point of objective i) that
%   ... = CALVORIN_SELECT(P, N, 'Reference', Z, 'Memory', MEMORY) carries
%   into the next generation, as the paper's algorithm keeps its ideal and
%   extreme points: the ideal and worst points are taken over S and MEMORY,
%   and MEMORY's extreme points compete with S's rows. Without 'Memory' the
%   memory is fresh (ideal Inf, worst -Inf, extremes empty). 'Violation', V
%   combines with 'Reference' (constrained domination decides the fronts).
%   The options may come in any order, each name in any case. DEAP's
%   selNSGA3 computes the same fronts, normalisation and distances except
%   where the ideal point is not 0 (DEAP subtracts it from the intercepts a
%   second time) and its niching may take a row twice; ours does not.
%
%   P must be a real, full double matrix with at least one column; an
%   empty population, zeros(0, M) with N = 0, gives three zeros(0, 1). N
%   must be a whole number from 0 to the number of rows of P, of any
%   numeric class (int8(3) is 3); true and '3' are not numbers and are
%   refused. See calvorin_crowding for what Inf and NaN give: a row holding
%   NaN is never preferred at the cut for its NaN.
%
%   DEAP's selNSGA2 and pagmo's select_best_N_mo choose the same rows
%   unless distances tie at the cut, where each takes its own order, or
%   their distances differ from D (equal values, infinite values: see
%   calvorin_crowding).
%
%   Errors, each with its identifier:
%     calvorin:select:population    P is not as above
%     calvorin:select:survivors     N is not as above
%     calvorin:select:option        an option name is not 'Violation',
%                                   'Reference' or 'Memory', is given
%                                   twice, or 'Memory' comes without
%                                   'Reference'
%     calvorin:select:reference     Z is not a real, full double matrix
%                                   with at least one row
%     calvorin:select:referenceColumns  Z has not M columns
%     calvorin:select:referenceValue    Z holds NaN or Inf
%     calvorin:select:referenceNegative Z holds a negative value
%     calvorin:select:referenceZero     a row of Z is all zeros
%     calvorin:select:memoryStruct  MEMORY is not a scalar struct
%     calvorin:select:memoryIdeal, calvorin:select:memoryWorst,
%     calvorin:select:memoryExtremes
%                                   its field is missing, not a real
%                                   double of the size above, or holds
%                                   NaN (ideal -Inf, worst Inf, extremes
%                                   any infinity)
%     calvorin:select:rand          rand did not give 2 * N numbers in
%                                   [0, 1] (a rand of the user's)
%     calvorin:select:violation     V is not a real, full double matrix
%                                   with one row for each row of P
%     calvorin:select:violationNaN  V holds NaN
%     calvorin:select:inputs, calvorin:select:outputs
%                                   not two or four inputs, or more than
%                                   three outputs (with 'Reference': an
%                                   option without its value, or more
%                                   than four outputs)
%
%   Example:
%     P = [1 9; 2 4; 5 2; 9 1; 9 9; 10 3];
%     [chosen, rank, d] = calvorin_select(P, 3)
%     % chosen = [1; 4; 2], rank = [1; 1; 1; 1; 2; 2]
%     % d = [Inf; 1.375; 1.25; Inf; Inf; Inf]
%
%   Example (NSGA-III):
%     P = [0 4; 2 2; 4 0; 1 4; 3 3; 0.5 4.5; 5 5];
%     Z = calvorin_reference_points(2, 4);
%     [chosen, rank, d, memory] = calvorin_select(P, 4, 'Reference', Z);
%     % chosen = [1; 2; 3; 4], rank = [1; 1; 1; 2; 2; 2; 3]
%     % d = [0; 0; 0; sqrt(10) / 40; 0; 0.125; Inf]
%     % memory.ideal = [0 0], memory.worst = [4 4.5]
%     % memory.extremes = [4 0; 0 4]
%
%   (Rows 1 to 3 are the first front, on the lines through (0, 1), (1, 1)
%   and (1, 0); of the cut front, row 4 alone lies on a line without
%   members.)
%
%   A generation of NSGA-II, parents and offspring together in P:
%     survivors = P(calvorin_select(P, size(P, 1) / 2), :);
%
%   calvorin_select is a MEX-file; this file holds its help text.
%
%   A generation of NSGA-III, the memory kept from one to the next:
%     [chosen, ~, ~, memory] = calvorin_select(P, size(P, 1) / 2, ...
%                                              'Reference', Z, 'Memory', memory);
%
%   See also Calvorin, calvorin_ranks, calvorin_crowding,
%   calvorin_reference_points.

error('calvorin:select:mexfile', ...
      'calvorin_select: the MEX-file calvorin_select.%s must stand beside this file', mexext);
end

% Tests that Octave's test command runs (test calvorin_select), from the
% examples above; MATLAB reads them as comments.
%!test
%! P = [1 9; 2 4; 5 2; 9 1; 9 9; 10 3];
%! [chosen, rank, d] = calvorin_select(P, 3);
%! assert(chosen, [1; 4; 2]);
%! assert(rank, [1; 1; 1; 1; 2; 2]);
%! assert(d, [Inf; 1.375; 1.25; Inf; Inf; Inf]);
%!test
%! P = rand(40, 3);
%! survivors = P(calvorin_select(P, size(P, 1) / 2), :);
%! assert(size(survivors), [20 3]);
%!assert(calvorin_select([1 2; 2 1], 0), zeros(0, 1))
%!error <N must be a whole number from 0 to 2> calvorin_select([1 2; 2 1], 3)
%!error <two inputs are required> calvorin_select([1 2; 2 1])
%!test
%! P = [0 4; 2 2; 4 0; 1 4; 3 3; 0.5 4.5; 5 5];
%! Z = calvorin_reference_points(2, 4);
%! [chosen, rank, d, memory] = calvorin_select(P, 4, 'Reference', Z);
%! assert(chosen, [1; 2; 3; 4]);
%! assert(rank, [1; 1; 1; 2; 2; 2; 3]);
%! assert(d, [0; 0; 0; sqrt(10) / 40; 0; 0.125; Inf], 1e-12);
%! assert(memory.ideal, [0 0]);
%! assert(memory.worst, [4 4.5]);
%! assert(memory.extremes, [4 0; 0 4]);
%! [chosen, ~, ~, memory] = calvorin_select(P, 4, 'Reference', Z, 'Memory', memory);
%! assert(chosen, [1; 2; 3; 4]);
%!error <no row of Z may be all zeros> calvorin_select([1 2; 2 1], 1, 'Reference', [1 0; 0 0])
