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
%   highest row numbers and 0 elsewhere. In a front of one or two members
%   every row is Inf, except a row that is NaN in every objective, which
%   gets 0 (see below). No distance is ever NaN: each is Inf or from 0 to M.
%
%   A range between finite values wider than the largest double (realmax),
%   such as from -realmax to realmax, is measured on halved values, so its
%   shares stay finite (DEAP and pagmo divide by the range, which overflows
%   to Inf: a step that overflows too gives NaN, any other step 0).
%   Infinite values count as the limit of ever larger finite ones: in an
%   objective where a front reaches Inf or -Inf, steps between finite
%   values add 0, and a step to or from an infinite value adds its share of
%   the infinite range (1, or 1/2 when the front reaches both -Inf and
%   Inf). A NaN takes no part in its objective: the front's other members
%   are ordered and scored there as if that row were absent, and the row
%   itself adds nothing there, so a row that is NaN in every objective has
%   distance 0 and is never preferred to one without NaN.
%
%   FRONTS is read as calvorin_ranks reads it (fronts of your own, empty
%   fronts). P must be a real, full double matrix with at least one column
%   and as many rows as FRONTS holds row numbers; an empty population,
%   zeros(0, M) with cell(0, 1), gives D = RANK = zeros(0, 1).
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
%   Errors, each with its identifier: those of calvorin_ranks for FRONTS
%   (calvorin:crowding:fronts, :front, :rows), checked first, then
%     calvorin:crowding:population  P is not as above
%     calvorin:crowding:rowCount    P's rows and FRONTS' row numbers differ
%     calvorin:crowding:inputs, calvorin:crowding:outputs
%                                   not two inputs, or more than two outputs
%
%   Example:
%     P = [1 9; 2 4; 5 2; 9 1; 9 9];
%     [fronts, count, nfronts] = Calvorin(P);
%     d = calvorin_crowding(P, fronts)
%     % d = [Inf; 1.375; 1.25; Inf; Inf]
%
%   calvorin_crowding is a MEX-file; this file holds its help text.
%
%   See also Calvorin, calvorin_ranks, calvorin_select.

error('calvorin:crowding:mexfile', ...
      'calvorin_crowding: the MEX-file calvorin_crowding.%s must stand beside this file', mexext);
end
