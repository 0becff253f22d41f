function [chosen, rank, d] = calvorin_select(P, n)
%CALVORIN_SELECT  The N survivors of a population, as NSGA-II chooses them.
%   CHOSEN = CALVORIN_SELECT(P, N) sorts the population P (one row per
%   solution, one column per objective, every objective minimised) with
%   Calvorin and returns the N-by-1 column CHOSEN of the row numbers of the
%   N survivors: whole fronts in order while they fit, each in ascending
%   row number, then from the first front that does not fit its members by
%   descending crowding distance (equal distances in ascending row
%   number), until N are chosen.
%   [CHOSEN, RANK, D] = CALVORIN_SELECT(P, N) also returns the front number
%   (calvorin_ranks) and the crowding distance (calvorin_crowding) of every
%   row of P, for the next generation's tournament.
%
%   N must be a whole number from 0 to the number of rows of P; P is
%   checked as Calvorin checks it. See calvorin_crowding for what Inf and
%   NaN give: a row holding NaN is never preferred at the cut for its NaN.
%
%   DEAP's selNSGA2 and pagmo's select_best_N_mo choose the same rows
%   unless distances tie at the cut, where each takes its own order, or
%   their distances differ from D (equal values, infinite values: see
%   calvorin_crowding).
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
%   See also Calvorin, calvorin_ranks, calvorin_crowding.

if nargin ~= 2
    error('calvorin_select: two inputs are required, the population P and the number N of survivors');
end
[fronts, ~, ~] = Calvorin(P);
rows = size(P, 1);
if ~isnumeric(n) || ~isreal(n) || ~isscalar(n) || ~(n >= 0 && n <= rows) || n ~= fix(n)
    error('calvorin_select: N must be a whole number from 0 to %d, the number of rows of P', rows);
end
[d, rank] = calvorin_crowding(P, fronts);

% The rows front by front, each front in ascending row number (the sort is
% stable), so that the whole fronts are a leading part.
[~, by_front] = sort(rank);
ends = cumsum(cellfun('size', fronts, 1));
head = max([0; ends(ends <= n)]);
chosen = by_front(1:head, 1);
if n > head
    cut = by_front(head + 1:ends(find(ends > n, 1)), 1);
    % Ascending order of -d is descending order of d, equal distances
    % staying in ascending row number.
    [~, by_distance] = sort(-d(cut));
    chosen = [chosen; cut(by_distance(1:n - head))];
end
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
