function varargout = nsga2_zdt1(generations, seed, image)
%NSGA2_ZDT1  NSGA-II on the test problem ZDT1, with Calvorin's sort and selection.
%   NSGA2_ZDT1 runs NSGA-II for 250 generations of 100 individuals on ZDT1
%   with 30 variables, prints the inverted generational distance of the
%   final first front to the true front, and draws the final population
%   over the true front into nsga2_zdt1.png in the current folder.
%   NSGA2_ZDT1(GENERATIONS, SEED, IMAGE) runs GENERATIONS generations from
%   the random seed SEED (default 1) and draws into the PNG file IMAGE
%   ('' draws nothing).
%   [DISTANCE, FRONT, POPULATION] = NSGA2_ZDT1(...) returns the distance,
%   the objective values of the final first front and the final variables,
%   and prints nothing.
%
%   ZDT1 (Zitzler, Deb and Thiele, 2000) minimises f1 = x1 and
%   f2 = g (1 - sqrt(x1 / g)), g = 1 + 9 (x2 + ... + x30) / 29, over
%   [0, 1]^30; its true front is f2 = 1 - sqrt(f1), 0 <= f1 <= 1. The
%   inverted generational distance is the mean, over 1000 points evenly
%   spaced in f1 on the true front, of the distance to the nearest member
%   of the final first front.
%
%   Each generation: binary tournaments on rank, then crowding distance
%   (calvorin_select's outputs for the current population); simulated
%   binary crossover (probability 0.9, distribution index 20, each
%   variable exchanged with probability 0.5); polynomial mutation (each
%   variable with probability 1/30, distribution index 20); and the
%   survivors, chosen by calvorin_select from parents and offspring.
%
%   Run it with Calvorin and the functions beside it on the path:
%     nsga2_zdt1
%     nsga2_zdt1(100, 7, 'zdt1.png')

if nargin < 1 || isempty(generations)
    generations = 250;
end
if nargin < 2 || isempty(seed)
    seed = 1;
end
if nargin < 3
    image = 'nsga2_zdt1.png';
end
individuals = 100;
variables = 30;
if exist('rng') > 0
    rng(seed);
else
    rand('twister', seed);
end

X = rand(individuals, variables);
F = zdt1(X);
[~, rank, d] = calvorin_select(F, individuals);
for generation = 1:generations
    parents = X(tournament(rank, d, individuals), :);
    offspring = mutate(crossover(parents, 0.9, 20), 1 / variables, 20);
    X = [X; offspring];
    F = [F; zdt1(offspring)];
    [chosen, rank, d] = calvorin_select(F, individuals);
    X = X(chosen, :);
    F = F(chosen, :);
    rank = rank(chosen);
    d = d(chosen);
end

front = F(rank == 1, :);
f1 = linspace(0, 1, 1000)';
true_front = [f1, 1 - sqrt(f1)];
% Squared distances from every point of the true front to every member.
gaps = bsxfun(@minus, true_front(:, 1), front(:, 1)') .^ 2 + bsxfun(@minus, true_front(:, 2), front(:, 2)') .^ 2;
distance = mean(sqrt(min(gaps, [], 2)));

if nargout == 0
    fprintf('NSGA-II on ZDT1: %d variables, %d individuals, %d generations, seed %d\n', ...
            variables, individuals, generations, seed);
    fprintf('Final first front: %d of %d individuals\n', size(front, 1), individuals);
    fprintf('Inverted generational distance to the true front (1000 points): %.6f\n', distance);
end
if ~isempty(image)
    plot_fronts(F, image, 1, [720 480], true_front);
    if nargout == 0
        fprintf('Drawn into %s\n', image);
    end
end
outputs = {distance, front, X};
varargout = outputs(1:nargout);
end

function F = zdt1(X)
g = 1 + 9 * sum(X(:, 2:end), 2) / (size(X, 2) - 1);
F = [X(:, 1), g .* (1 - sqrt(X(:, 1) ./ g))];
end

function winners = tournament(rank, d, count)
% Binary tournaments: the lower rank wins, then the larger crowding
% distance; a draw goes to the first of the two.
a = randi(numel(rank), count, 1);
b = randi(numel(rank), count, 1);
second = rank(b) < rank(a) | (rank(b) == rank(a) & d(b) > d(a));
winners = a;
winners(second) = b(second);
end

function children = crossover(parents, probability, eta)
% Simulated binary crossover of parents 2k - 1 and 2k within [0, 1], in
% the bounded form of Deb's NSGA-II code: the spread on each side shrinks
% with the distance to that bound.
first = parents(1:2:end, :);
second = parents(2:2:end, :);
low = min(first, second);
high = max(first, second);
span = high - low;
crossed = rand(size(first)) <= 0.5 & span > 1e-14 ...
    & repmat(rand(size(first, 1), 1) <= probability, 1, size(first, 2));
span(~crossed) = 1;
u = rand(size(first));
below = 0.5 * (low + high - spread(u, 1 + 2 * low ./ span, eta) .* span);
above = 0.5 * (low + high + spread(u, 1 + 2 * (1 - high) ./ span, eta) .* span);
below = min(max(below, 0), 1);
above = min(max(above, 0), 1);
% Which child takes the lower value, at random.
swap = rand(size(first)) <= 0.5;
[below(swap), above(swap)] = deal(above(swap), below(swap));
first(crossed) = below(crossed);
second(crossed) = above(crossed);
children = [first; second];
end

function q = spread(u, beta, eta)
alpha = 2 - beta .^ -(eta + 1);
q = (u .* alpha) .^ (1 / (eta + 1));
far = u > 1 ./ alpha;
q(far) = (1 ./ (2 - u(far) .* alpha(far))) .^ (1 / (eta + 1));
end

function X = mutate(X, probability, eta)
% Polynomial mutation within [0, 1], bounded as in Deb's NSGA-II code.
u = rand(size(X));
exponent = 1 / (eta + 1);
step = 1 - (2 * (1 - u) + 2 * (u - 0.5) .* X .^ (eta + 1)) .^ exponent;
down = u <= 0.5;
step(down) = (2 * u(down) + (1 - 2 * u(down)) .* (1 - X(down)) .^ (eta + 1)) .^ exponent - 1;
chosen = rand(size(X)) < probability;
X(chosen) = min(max(X(chosen) + step(chosen), 0), 1);
end
