function varargout = nsga2_tnk(generations, seed, image)
%NSGA2_TNK  NSGA-II on the constrained test problem TNK, with Calvorin's selection.
%   NSGA2_TNK runs NSGA-II for 250 generations of 100 individuals on TNK,
%   prints the inverted generational distance of the final population's
%   feasible first front to the true front, and draws the final population
%   over the true front into nsga2_tnk.png in the current folder.
%   NSGA2_TNK(GENERATIONS, SEED, IMAGE) runs GENERATIONS generations from
%   the random seed SEED (default 1) and draws into the PNG file IMAGE
%   ('' draws nothing).
%   [DISTANCE, FRONT, POPULATION, V] = NSGA2_TNK(...) returns the
%   distance, the objective values of the final feasible first front, the
%   final variables and their constraint values, and prints nothing.
%
%   TNK (Tanaka, Watanabe, Furukawa and Tanino, "GA-based decision support
%   system for multicriteria optimization", IEEE International Conference
%   on Systems, Man and Cybernetics, 1995; one of the constrained problems
%   of Deb, Pratap, Agarwal and Meyarivan, "A fast and elitist
%   multiobjective genetic algorithm: NSGA-II", IEEE Transactions on
%   Evolutionary Computation 6(2), 2002) minimises f1 = x1 and f2 = x2 over
%   [0, pi]^2 subject to
%       g1 = 1 + 0.1 cos(16 atan(x1 / x2)) - x1^2 - x2^2 <= 0,
%       g2 = (x1 - 0.5)^2 + (x2 - 0.5)^2 - 0.5 <= 0
%   (the code takes atan2(x1, x2): atan(x1 / x2) where x2 > 0, its limit
%   pi/2 where x2 = 0 < x1, and 0 at x1 = x2 = 0, where atan(x1 / x2) has
%   no value and calvorin_select would refuse the NaN). The feasible
%   region lies outside a wavy circle and inside a circle; the true front
%   is the part of the wavy circle, x1^2 + x2^2 = 1 + 0.1 cos(16 t) with
%   t = atan2(x1, x2), that lies inside the other circle and that no other
%   part of it dominates: several disconnected pieces. The inverted
%   generational distance is the mean, over the points of that front among
%   2000 points of the wavy circle evenly spaced in t, of the distance to
%   the nearest member of the final feasible first front (Inf when no
%   member is feasible).
%
%   Each generation: binary tournaments on constrained dominance, then
%   crowding distance (calvorin_tournament with 'Violation'); simulated
%   binary crossover (calvorin_sbx: probability 0.9, distribution index
%   20); polynomial mutation (calvorin_mutate: each variable with
%   probability 1/2, distribution index 20); and the survivors, chosen by
%   calvorin_select with 'Violation' from parents and offspring: the
%   feasible rows first, by Pareto dominance, then the infeasible ones by
%   ascending violation, the constraint values g1 and g2 being V.
%
%   Run it with Calvorin and the functions beside it on the path:
%     nsga2_tnk
%     nsga2_tnk(50, 7, 'tnk.png')

if nargin < 1 || isempty(generations)
    generations = 250;
end
if nargin < 2 || isempty(seed)
    seed = 1;
end
if nargin < 3
    image = 'nsga2_tnk.png';
end
individuals = 100;
lb = [0 0];
ub = [pi pi];
if exist('rng') > 0
    rng(seed);
else
    rand('twister', seed);
end

X = bsxfun(@plus, lb, bsxfun(@times, ub - lb, rand(individuals, 2)));
[F, V] = tnk(X);
[~, rank, d] = calvorin_select(F, individuals, 'Violation', V);
for generation = 1:generations
    parents = X(calvorin_tournament(F, d, 'Violation', V), :);
    offspring = calvorin_mutate(calvorin_sbx(parents, lb, ub, 0.9, 20), lb, ub, 1 / 2, 20);
    [offspring_F, offspring_V] = tnk(offspring);
    X = [X; offspring];
    F = [F; offspring_F];
    V = [V; offspring_V];
    [chosen, rank, d] = calvorin_select(F, individuals, 'Violation', V);
    X = X(chosen, :);
    F = F(chosen, :);
    V = V(chosen, :);
    rank = rank(chosen);
    d = d(chosen);
end

feasible = all(V <= 0, 2);
% The feasible rows, when there are any, take the first front alone.
front = F(rank == 1 & feasible, :);
[true_front, pieces] = tnk_front();
distance = Inf;
if ~isempty(front)
    % Squared distances from every point of the true front to every member.
    gaps = bsxfun(@minus, true_front(:, 1), front(:, 1)') .^ 2 + bsxfun(@minus, true_front(:, 2), front(:, 2)') .^ 2;
    distance = mean(sqrt(min(gaps, [], 2)));
end

if nargout == 0
    fprintf('NSGA-II on TNK: 2 variables, 2 constraints, %d individuals, %d generations, seed %d\n', ...
            individuals, generations, seed);
    fprintf('Final population: %d of %d feasible, first front %d\n', sum(feasible), individuals, size(front, 1));
    fprintf('Inverted generational distance to the true front (%d points): %.6f\n', size(true_front, 1), distance);
end
if ~isempty(image)
    if any(feasible)
        plot_fronts(F(feasible, :), image, 1, [720 480], pieces);
    else
        plot_fronts(F, image, 1, [720 480], pieces);
    end
    if nargout == 0
        fprintf('Drawn into %s\n', image);
    end
end
outputs = {distance, front, X, V};
varargout = outputs(1:nargout);
end

function [F, V] = tnk(X)
F = X;
V = [1 + 0.1 * cos(16 * atan2(X(:, 1), X(:, 2))) - X(:, 1) .^ 2 - X(:, 2) .^ 2, ...
     (X(:, 1) - 0.5) .^ 2 + (X(:, 2) - 0.5) .^ 2 - 0.5];
end

function [front, pieces] = tnk_front()
% The true front, and the same points with a row of NaN between its pieces
% (which a plot draws as gaps).
t = linspace(0, pi / 2, 2000)';
r = sqrt(1 + 0.1 * cos(16 * t));
curve = [r .* sin(t), r .* cos(t)];
inside = find((curve(:, 1) - 0.5) .^ 2 + (curve(:, 2) - 0.5) .^ 2 <= 0.5);
[fronts, ~, ~] = Calvorin(curve(inside, :));
kept = inside(sort(fronts{1}));
front = curve(kept, :);
% A piece ends where the next point of the curve is not on the front.
at = (1:numel(kept))' + cumsum([0; diff(kept) > 1]);
pieces = NaN(at(end), 2);
pieces(at, :) = front;
end
