function X = calvorin_mutate(X, lower, upper, probability, eta)
%CALVORIN_MUTATE  Polynomial mutation within bounds, as Deb's NSGA-II code does it.
%   Y = CALVORIN_MUTATE(X, LOWER, UPPER) mutates the individuals X (one row
%   per individual, one column per variable) and returns them in the same
%   layout. LOWER and UPPER are the bounds of the variables, scalars or
%   rows with one entry per variable, LOWER < UPPER; every value of X must
%   lie within them, and so does every value of Y. Each variable mutates
%   with probability 1/V, V being the number of variables, with the
%   distribution index 20.
%   Y = CALVORIN_MUTATE(X, LOWER, UPPER, PROBABILITY, ETA) mutates each
%   variable with probability PROBABILITY and uses the distribution index
%   ETA: the larger, the smaller the steps.
%
%   A mutated value x moves by q (UPPER - LOWER), drawn with a uniform
%   random number u from the polynomial distribution bounded on the side it
%   moves to: with e = 1/(ETA + 1),
%       q = (2 u + (1 - 2 u) ((UPPER - x)/(UPPER - LOWER))^(ETA + 1))^e - 1
%           when u <= 1/2 (downwards),
%       q = 1 - (2 (1 - u) + (2 u - 1) ((x - LOWER)/(UPPER - LOWER))^(ETA + 1))^e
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
    error('calvorin:mutate:inputs', 'calvorin_mutate: X, LOWER and UPPER are required');
end
if nargin < 4 || isempty(probability)
    probability = 1 / max(size(X, 2), 1);
end
if nargin < 5 || isempty(eta)
    eta = 20;
end
check_inputs(X, lower, upper, probability, eta);

low_bound = repmat(lower, size(X, 1), size(X, 2) / numel(lower));
high_bound = repmat(upper, size(X, 1), size(X, 2) / numel(upper));
range = high_bound - low_bound;
u = rand(size(X));
exponent = 1 / (eta + 1);
step = 1 - (2 * (1 - u) + 2 * (u - 0.5) .* ((X - low_bound) ./ range) .^ (eta + 1)) .^ exponent;
down = u <= 0.5;
step(down) = (2 * u(down) + (1 - 2 * u(down)) .* ((high_bound(down) - X(down)) ./ range(down)) .^ (eta + 1)) ...
    .^ exponent - 1;
chosen = rand(size(X)) < probability;
X(chosen) = min(max(X(chosen) + step(chosen) .* range(chosen), low_bound(chosen)), high_bound(chosen));
end

function check_inputs(X, lower, upper, probability, eta)
if ~isfloat(X) || ~isreal(X) || ndims(X) ~= 2
    error('calvorin:mutate:X', 'calvorin_mutate: X must be a real floating-point matrix');
end
variables = size(X, 2);
bound = @(b) isfloat(b) && isreal(b) && (isscalar(b) || isequal(size(b), [1 variables]));
if ~bound(lower) || ~bound(upper) || ~all(lower < upper & isfinite(lower) & isfinite(upper))
    error('calvorin:mutate:bounds', ...
          'calvorin_mutate: LOWER and UPPER must be finite scalars or rows of %d, LOWER < UPPER', variables);
end
if ~all(all(bsxfun(@ge, X, lower) & bsxfun(@le, X, upper)))
    error('calvorin:mutate:outside', 'calvorin_mutate: every value of X must lie within LOWER and UPPER');
end
if ~isnumeric(probability) || ~isreal(probability) || ~isscalar(probability) || ~(probability >= 0 && probability <= 1)
    error('calvorin:mutate:probability', 'calvorin_mutate: PROBABILITY must be a number from 0 to 1');
end
if ~isnumeric(eta) || ~isreal(eta) || ~isscalar(eta) || ~(eta >= 0 && eta < Inf)
    error('calvorin:mutate:eta', 'calvorin_mutate: ETA must be a finite number, 0 or more');
end
end
