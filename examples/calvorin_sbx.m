function children = calvorin_sbx(parents, lb, ub, probability, eta)
%CALVORIN_SBX  Simulated binary crossover within bounds, as Deb's NSGA-II code does it.
%   CHILDREN = CALVORIN_SBX(PARENTS, LB, UB) crosses the rows of
%   PARENTS (one row per individual, one column per variable, an even
%   number of rows) in pairs, rows 2k-1 and 2k, and returns their
%   children in the same rows. LB and UB are the bounds of the
%   variables, scalars or rows with one entry per variable, LB < UB;
%   every parent must lie within them, and so does every child.
%   CHILDREN = CALVORIN_SBX(PARENTS, LB, UB, PROBABILITY, ETA)
%   crosses a pair with probability PROBABILITY (default 0.9) and uses the
%   distribution index ETA (default 20): the larger, the closer the
%   children stay to their parents.
%
%   A crossed pair exchanges each variable with probability 1/2, unless its
%   parents' values differ by 1e-14 or less; an uncrossed pair, or a
%   variable not exchanged, passes on unchanged. Where a variable is
%   exchanged, the parents' values y1 <= y2 give the children
%       c1 = (y1 + y2 - bq1 (y2 - y1)) / 2,  c2 = (y1 + y2 + bq2 (y2 - y1)) / 2,
%   each spread bq drawn with the same uniform random number u from
%   SBX's distribution bounded on its own side: with
%   b = 1 + 2 (y1 - LB) / (y2 - y1) for c1, 1 + 2 (UB - y2) / (y2 - y1)
%   for c2, and a = 2 - b^-(ETA + 1),
%       bq = (u a)^(1/(ETA + 1))            when u <= 1/a,
%       bq = (1/(2 - u a))^(1/(ETA + 1))    otherwise,
%   so that the spread shrinks as the parents near a bound. Each child is
%   then held within the bounds, and which of the two takes c1 is a coin
%   toss. This is the crossover of Deb's NSGA-II code (revision 1.1.6 of
%   its C implementation), for all pairs and variables at once.
%
%   Example:
%     parents = [0.2 0.5; 0.8 0.5; 0 1; 1 1];
%     children = calvorin_sbx(parents, 0, 1);
%     inside = all(children(:) >= 0 & children(:) <= 1);
%     kept = children(:, 2)';  % the second variable, equal in each pair
%     unchanged = isequal(calvorin_sbx(parents, 0, 1, 0), parents);
%     % inside = true
%     % kept = [0.5 0.5 1 1]
%     % unchanged = true
%
%   See also calvorin_mutate, calvorin_tournament, calvorin_select.

if nargin < 3
    error('calvorin:sbx:inputs', 'calvorin_sbx: PARENTS, LB and UB are required');
end
if nargin < 4 || isempty(probability)
    probability = 0.9;
end
if nargin < 5 || isempty(eta)
    eta = 20;
end
check_inputs(parents, lb, ub, probability, eta);

first = parents(1:2:end, :);
second = parents(2:2:end, :);
low_bound = repmat(lb, size(first, 1), size(first, 2) / numel(lb));
high_bound = repmat(ub, size(first, 1), size(first, 2) / numel(ub));
low = min(first, second);
high = max(first, second);
span = high - low;
crossed = rand(size(first)) <= 0.5 & span > 1e-14 ...
    & repmat(rand(size(first, 1), 1) <= probability, 1, size(first, 2));
% A placeholder where nothing is crossed keeps the formulas finite.
span(~crossed) = 1;
u = rand(size(first));
below = 0.5 * (low + high - spread(u, 1 + 2 * (low - low_bound) ./ span, eta) .* span);
above = 0.5 * (low + high + spread(u, 1 + 2 * (high_bound - high) ./ span, eta) .* span);
below = min(max(below, low_bound), high_bound);
above = min(max(above, low_bound), high_bound);
% Which child takes the lower value, at random.
swap = rand(size(first)) <= 0.5;
[below(swap), above(swap)] = deal(above(swap), below(swap));
first(crossed) = below(crossed);
second(crossed) = above(crossed);
children = parents;
children(1:2:end, :) = first;
children(2:2:end, :) = second;
end

function q = spread(u, beta, eta)
alpha = 2 - beta .^ -(eta + 1);
q = (u .* alpha) .^ (1 / (eta + 1));
far = u > 1 ./ alpha;
q(far) = (1 ./ (2 - u(far) .* alpha(far))) .^ (1 / (eta + 1));
end

function check_inputs(parents, lb, ub, probability, eta)
if ~isfloat(parents) || ~isreal(parents) || ndims(parents) ~= 2 || mod(size(parents, 1), 2) ~= 0
    error('calvorin:sbx:parents', ...
          'calvorin_sbx: PARENTS must be a real floating-point matrix with an even number of rows');
end
variables = size(parents, 2);
bound = @(b) isfloat(b) && isreal(b) && (isscalar(b) || isequal(size(b), [1 variables]));
if ~bound(lb) || ~bound(ub) || ~all(lb < ub & isfinite(lb) & isfinite(ub))
    error('calvorin:sbx:bounds', ...
          'calvorin_sbx: LB and UB must be finite scalars or rows of %d, LB < UB', variables);
end
if ~all(all(bsxfun(@ge, parents, lb) & bsxfun(@le, parents, ub)))
    error('calvorin:sbx:outside', 'calvorin_sbx: every parent must lie within LB and UB');
end
if ~isnumeric(probability) || ~isreal(probability) || ~isscalar(probability) || ~(probability >= 0 && probability <= 1)
    error('calvorin:sbx:probability', 'calvorin_sbx: PROBABILITY must be a number from 0 to 1');
end
if ~isnumeric(eta) || ~isreal(eta) || ~isscalar(eta) || ~(eta >= 0 && eta < Inf)
    error('calvorin:sbx:eta', 'calvorin_sbx: ETA must be a finite number, 0 or more');
end
end
