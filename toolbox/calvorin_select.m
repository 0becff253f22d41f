function [chosen, rank, d] = calvorin_select(P, n, name, V)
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
%     calvorin:select:option        the third input is not 'Violation'
%     calvorin:select:violation     V is not a real, full double matrix
%                                   with one row for each row of P
%     calvorin:select:violationNaN  V holds NaN
%     calvorin:select:inputs, calvorin:select:outputs
%                                   not two or four inputs, or more than
%                                   three outputs
%
%   Example:
%     P = [1 9; 2 4; 5 2; 9 1; 9 9; 10 3];
%     [chosen, rank, d] = calvorin_select(P, 3)
%     % chosen = [1; 4; 2], rank = [1; 1; 1; 1; 2; 2]
%     % d = [Inf; 1.375; 1.25; Inf; Inf; Inf]
%
%   A generation of NSGA-II, parents and offspring together in P:
%     survivors = P(calvorin_select(P, size(P, 1) / 2), :);
%
%   calvorin_select is a MEX-file; this file holds its help text.
%
%   See also Calvorin, calvorin_ranks, calvorin_crowding.

error('calvorin:select:mexfile', ...
      'calvorin_select: the MEX-file calvorin_select.%s must stand beside this file', mexext);
end
