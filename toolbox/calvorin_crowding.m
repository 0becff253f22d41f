function [d, rank] = calvorin_crowding(P, fronts)
%CALVORIN_CROWDING  The crowding distance of every row within its own front (NSGA-II).
%   D = CALVORIN_CROWDING(P, FRONTS) takes the population P (N-by-M, one
%   row per solution, one column per objective) and FRONTS, the first
%   output of Calvorin(P), and returns the N-by-1 column D of crowding
%   distances: how far apart a row's neighbours in its own front lie, as
%   NSGA-II defines it. Larger is less crowded.
%   [D, RANK] = CALVORIN_CROWDING(P, FRONTS) also returns
%   calvorin_ranks(FRONTS), which it finds on the way.
%
%   For each objective, the members of a front are put in order of that
%   objective (equal values in ascending row number). The first and the
%   last get Inf; every other member adds (next - previous) / (maximum -
%   minimum), from its neighbours in that order and the front's range in
%   that objective. An objective whose range in the front is zero adds
%   nothing there, so a front of identical rows has Inf at its lowest and
%   highest row numbers and 0 elsewhere. A front of one or two members is
%   all Inf. No distance is ever NaN (see below for NaN and Inf in P):
%   each is Inf or from 0 to M.
%
%   Infinite values count as the limit of ever larger finite ones: in an
%   objective where a front reaches Inf or -Inf, steps between finite
%   values add 0, and a step to or from an infinite value adds its share
%   of the infinite range (1, or 1/2 when the front reaches both -Inf and
%   Inf). A NaN takes no part in its objective: the front's other members
%   are ordered and scored there as if that row were absent, and the row
%   itself adds nothing there, so a row that is NaN in every objective has
%   distance 0 and is never preferred to one without NaN.
%
%   pagmo's crowding_distance and DEAP's assignCrowdingDist agree with D
%   where values do not tie (DEAP's distances are D / M). Both order equal
%   values otherwise: each sorts a front in place objective after
%   objective, so ties follow the previous objective's order (and pagmo's
%   sort is not stable), which moves the Inf of a tied extreme and the
%   terms of tied members. pagmo divides by a zero range, giving NaN, and
%   refuses a front of one member; with infinite values both give NaN
%   where a step meets one.
%
%   Example:
%     P = [1 9; 2 4; 5 2; 9 1; 9 9];
%     [fronts, count, nfronts] = Calvorin(P);
%     d = calvorin_crowding(P, fronts)
%     % d = [Inf; 1.375; 1.25; Inf; Inf]
%
%   See also Calvorin, calvorin_ranks, calvorin_select.

rank = calvorin_ranks(fronts);
N = numel(rank);
if ~isa(P, 'double') || ~isreal(P) || issparse(P) || ndims(P) ~= 2 || size(P, 2) < 1
    error('calvorin_crowding: P must be a real, full double matrix with at least one column');
end
if size(P, 1) ~= N
    error('calvorin_crowding: P has %d rows but FRONTS holds %d row numbers', size(P, 1), N);
end

% Every front at once: per objective, the rows in order of the value
% (a stable sort, so equal values keep ascending row number), then in
% order of a group key that sets each front's NaN apart from its numbers
% (again stable). Each group is then one contiguous run, its members in
% order of the objective.
d = zeros(N, 1);
for m = 1:size(P, 2)
    [~, by_value] = sort(P(:, m));
    unknown = isnan(P(by_value, m));
    [group, by_group] = sort(2 * rank(by_value) + unknown);
    order = by_value(by_group);
    x = P(order, m);
    known = ~unknown(by_group);
    first = [true; group(2:end) ~= group(1:end - 1)];
    last = [group(1:end - 1) ~= group(2:end); true];
    run_of = cumsum(first);
    low = x(first);
    high = x(last);
    low = low(run_of);
    high = high(run_of);

    inner = find(~first & ~last & known & high ~= low);
    previous = x(inner - 1);
    next = x(inner + 1);
    span = high(inner) - low(inner);
    share = zeros(size(inner));
    finite = isfinite(span);
    share(finite) = (next(finite) - previous(finite)) ./ span(finite);
    % A finite range beyond the largest double: halved values do not
    % overflow.
    wide = ~finite & isfinite(low(inner)) & isfinite(high(inner));
    share(wide) = (next(wide) / 2 - previous(wide) / 2) ./ (high(inner(wide)) / 2 - low(inner(wide)) / 2);
    % An infinite range: only the infinite parts of the values count.
    endless = ~finite & ~wide;
    reach = @(v) sign(v) .* isinf(v);
    share(endless) = (reach(next(endless)) - reach(previous(endless))) ...
        ./ (reach(high(inner(endless))) - reach(low(inner(endless))));
    d(order(inner)) = d(order(inner)) + share;
    d(order((first | last) & known)) = Inf;
end
end

% Tests that Octave's test command runs (test calvorin_crowding), from the
% example above; MATLAB reads them as comments.
%!test
%! P = [1 9; 2 4; 5 2; 9 1; 9 9];
%! [fronts, count, nfronts] = Calvorin(P);
%! assert(calvorin_crowding(P, fronts), [Inf; 1.375; 1.25; Inf; Inf]);
%!test
%! P = [1 1; 1 1; 1 1];
%! [d, rank] = calvorin_crowding(P, {[1; 2; 3]});
%! assert({d, rank}, {[Inf; 0; Inf], [1; 1; 1]});
%!error <P has 2 rows but FRONTS holds 3 row numbers> calvorin_crowding([1 2; 2 1], {[1; 2; 3]})
