function X = calvorin_mutate(X, lb, ub, probability, eta)
%CALVORIN_MUTATE  Polynomial mutation within bounds, as Deb's NSGA-II code does it.
%   Y = CALVORIN_MUTATE(X, LB, UB) mutates the individuals X (one row
%   per individual, one column per variable) and returns them in the same
%   layout. LB and UB are the bounds of the variables, scalars or
%   rows with one entry per variable, LB < UB; every value of X must
%   lie within them, and so does every value of Y. Each variable mutates
%   with probability 1/V, V being the number of variables, with the
%   distribution index 20.
%   Y = CALVORIN_MUTATE(X, LB, UB, PROBABILITY, ETA) mutates each
%   variable with probability PROBABILITY and uses the distribution index
%   ETA: the larger, the smaller the steps.
%
%   A mutated value x moves by q (UB - LB), drawn with a uniform
%   random number u from the polynomial distribution bounded on the side it
%   moves to: with e = 1/(ETA + 1),
%       q = (2 u + (1 - 2 u) ((UB - x)/(UB - LB))^(ETA + 1))^e - 1
%           when u <= 1/2 (downwards),
%       q = 1 - (2 (1 - u) + (2 u - 1) ((x - LB)/(UB - LB))^(ETA + 1))^e
%           otherwise (upwards),
%   so that no step leaves the bounds by more than rounding, which the
%   result is then held within. A value at a bound never moves beyond it.
%   This is the mutation of Deb's NSGA-II code (revision 1.1.6 of its C
%   implementation), for all individuals and variables at once.
%
%   Example:
%     X = [0 0.5 1; 0.25 0.5 0.75];
%     Y = calvorin_mutate(X, 0, 1, 1);  % every variable mutates
%     inside = all(Y(:) >= 0 & Y(:) <= 1);
%     unchanged = isequal(calvorin_mutate(X, 0, 1, 0), X);
%     % inside = true
%     % unchanged = true
%
%   See also calvorin_sbx, calvorin_tournament, calvorin_select.

if nargin < 3
    error('calvorin:mutate:inputs', 'calvorin_mutate: X, LB and UB are required');
end
if nargin < 4 || isempty(probability)
    probability = 1 / max(size(X, 2), 1);
end
if nargin < 5 || isempty(eta)
    eta = 20;
end
check_inputs(X, lb, ub, probability, eta);

low_bound = repmat(lb, size(X, 1), size(X, 2) / numel(lb));
high_bound = repmat(ub, size(X, 1), size(X, 2) / numel(ub));
width = high_bound - low_bound;
u = rand(size(X));
exponent = 1 / (eta + 1);
step = 1 - (2 * (1 - u) + 2 * (u - 0.5) .* ((X - low_bound) ./ width) .^ (eta + 1)) .^ exponent;
down = u <= 0.5;
step(down) = (2 * u(down) + (1 - 2 * u(down)) .* ((high_bound(down) - X(down)) ./ width(down)) .^ (eta + 1)) ...
    .^ exponent - 1;
chosen = rand(size(X)) < probability;
X(chosen) = min(max(X(chosen) + step(chosen) .* width(chosen), low_bound(chosen)), high_bound(chosen));
end

function check_inputs(X, lb, ub, probability, eta)
if ~isfloat(X) || ~isreal(X) || ndims(X) ~= 2
    error('calvorin:mutate:X', 'calvorin_mutate: X must be a real floating-point matrix');
end
variables = size(X, 2);
bound = @(b) isfloat(b) && isreal(b) && (isscalar(b) || isequal(size(b), [1 variables]));
if ~bound(lb) || ~bound(ub) || ~all(lb < ub & isfinite(lb) & isfinite(ub))
    error('calvorin:mutate:bounds', ...
          'calvorin_mutate: LB and UB must be finite scalars or rows of %d, LB < UB', variables);
end
if ~all(all(bsxfun(@ge, X, lb) & bsxfun(@le, X, ub)))
    error('calvorin:mutate:outside', 'calvorin_mutate: every value of X must lie within LB and UB');
end
if ~isnumeric(probability) || ~isreal(probability) || ~isscalar(probability) || ~(probability >= 0 && probability <= 1)
    error('calvorin:mutate:probability', 'calvorin_mutate: PROBABILITY must be a number from 0 to 1');
end
if ~isnumeric(eta) || ~isreal(eta) || ~isscalar(eta) || ~(eta >= 0 && eta < Inf)
    error('calvorin:mutate:eta', 'calvorin_mutate: ETA must be a finite number, 0 or more');
end
end
