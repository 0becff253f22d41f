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
%   Each generation: binary tournaments on dominance, then crowding
%   distance (calvorin_tournament, with calvorin_select's distances for the
%   current population); simulated binary crossover (calvorin_sbx:
%   probability 0.9, distribution index 20); polynomial mutation
%   (calvorin_mutate: each variable with probability 1/30, distribution
%   index 20); and the survivors, chosen by calvorin_select from parents
%   and offspring.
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
    parents = X(calvorin_tournament(F, d), :);
    offspring = calvorin_mutate(calvorin_sbx(parents, 0, 1, 0.9, 20), 0, 1, 1 / variables, 20);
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
