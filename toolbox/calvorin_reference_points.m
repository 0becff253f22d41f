function Z = calvorin_reference_points(M, p)
%CALVORIN_REFERENCE_POINTS  Reference directions for NSGA-III (Das and Dennis).
%   Z = CALVORIN_REFERENCE_POINTS(M, P) returns every point of the unit
%   simplex in M objectives whose coordinates are multiples of 1/P:
%   nchoosek(P + M - 1, M - 1) rows, each of M values k/P that sum to 1.
%   The rows come in ascending lexicographic order of their coordinates,
%   the first objective slowest: (0, ..., 0, 1) first, (1, 0, ..., 0) last.
%
%   Z = CALVORIN_REFERENCE_POINTS(M, [P1 P2]) gives the two layers that
%   Deb and Jain (2014) use from 8 objectives on, where one layer fine
%   enough would need too many points: the P1 lattice, then the P2
%   lattice shrunk by half toward the simplex's centre (each coordinate
%   z becomes z / 2 + 1 / (2 * M)).
%
%   These are the points of DEAP's uniform_reference_points(M, P), in
%   the same order; for two layers, DEAP's two calls with scaling 1 and
%   0.5, one after the other.
%
%   M and each P must be whole numbers of at least 1.
%
%   Example:
%     Z = calvorin_reference_points(3, 2)
%     % Z = [0 0 1; 0 0.5 0.5; 0 1 0; 0.5 0 0.5; 0.5 0.5 0; 1 0 0]
%     size(calvorin_reference_points(8, [3 2]), 1)
%     % ans = 156 (120 + 36)
%
%   See also calvorin_select.

if nargin ~= 2
    error('calvorin:reference_points:inputs', ...
          'calvorin_reference_points: two inputs are required, the number M of objectives and the divisions P');
end
if ~is_count(M) || ~isscalar(M)
    error('calvorin:reference_points:objectives', ...
          'calvorin_reference_points: M must be a whole number of at least 1');
end
if ~is_count(p) || ~(numel(p) == 1 || numel(p) == 2)
    error('calvorin:reference_points:divisions', ...
          'calvorin_reference_points: P must be one or two whole numbers of at least 1');
end
M = double(M);
p = double(p);
Z = lattice(M, p(1));
if numel(p) == 2
    Z = [Z; lattice(M, p(2)) / 2 + 1 / (2 * M)];
end
end

function ok = is_count(x)
ok = isnumeric(x) && isreal(x) && ~isempty(x) && all(x(:) >= 1) && all(x(:) == fix(x(:))) && all(isfinite(x(:)));
end

% Stars and bars: the M - 1 bars among P + M - 1 places, in the ascending
% order nchoosek gives, are the compositions of P in ascending order of
% their parts.
function Z = lattice(M, p)
if M == 1
    Z = 1;
    return;
end
bars = nchoosek(1:p + M - 1, M - 1);
edges = [zeros(size(bars, 1), 1), bars, repmat(p + M, size(bars, 1), 1)];
Z = (diff(edges, 1, 2) - 1) / p;
end
