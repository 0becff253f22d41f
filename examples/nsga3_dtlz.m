function varargout = nsga3_dtlz(problem, objectives, generations, seed, image)
%NSGA3_DTLZ  NSGA-III on DTLZ1 or DTLZ2, with calvorin_select's reference-point survival.
%   NSGA3_DTLZ(PROBLEM, M) runs NSGA-III on PROBLEM ('DTLZ1' or 'DTLZ2')
%   with M objectives (3, 5, 8 or 10) in the settings of Deb and Jain
%   (2014), prints the inverted generational distance of the final
%   population to the true front, and draws the final population over the
%   reference directions' points on that front (in 3-D for three
%   objectives, in parallel coordinates for more) into
%   nsga3_<problem>_<M>.png in the current folder.
%   NSGA3_DTLZ(PROBLEM, M, GENERATIONS, SEED, IMAGE) runs GENERATIONS
%   generations ([] keeps the paper's) from the random seed SEED (default
%   1) and draws into the PNG file IMAGE ('' draws nothing).
%   [DISTANCE, F, X] = NSGA3_DTLZ(...) returns the distance, the final
%   population's objective values and its variables, and prints nothing.
%
%   The paper's settings, by M = 3, 5, 8, 10: reference directions
%   calvorin_reference_points(M, p) with p = 12, 6, [3 2], [3 2] (H = 91,
%   210, 156, 275 of them), populations of 92, 212, 156, 276, and
%   generations 400, 600, 750, 1000 on DTLZ1 and 250, 350, 500, 750 on
%   DTLZ2. DTLZ1 has M + 4 variables, DTLZ2 M + 9, each in [0, 1].
%
%   Each generation: parents paired at random (a random order of the
%   population, rows 2k-1 and 2k), simulated binary crossover
%   (calvorin_sbx: probability 1, distribution index 30), polynomial
%   mutation (calvorin_mutate: each variable with probability 1 over the
%   number of variables, index 20), and the survivors chosen from parents
%   and offspring by calvorin_select(F, N, 'Reference', Z, 'Memory',
%   MEMORY), the memory carried from one generation to the next.
%
%   The inverted generational distance is the mean, over the points where
%   the reference directions meet the true front (DTLZ1: Z / 2, on the
%   plane f1 + ... + fM = 1/2; DTLZ2: each direction scaled to unit
%   length, on the unit sphere), of the distance to the nearest member of
%   the final population, as the paper measures it.
%
%   Run it with Calvorin and the functions beside it on the path:
%     nsga3_dtlz('DTLZ2', 3)
%     nsga3_dtlz('DTLZ1', 5, 100, 7, '')

if nargin < 3 || isempty(generations)
    generations = [];
end
if nargin < 4 || isempty(seed)
    seed = 1;
end
if nargin < 5
    image = sprintf('nsga3_%s_%d.png', lower(problem), objectives);
end
[divisions, individuals, paper_generations] = settings(problem, objectives);
if isempty(generations)
    generations = paper_generations;
end
variables = objectives + 4 + 5 * strcmpi(problem, 'DTLZ2');
if exist('rng') > 0
    rng(seed);
else
    rand('twister', seed);
end

Z = calvorin_reference_points(objectives, divisions);
memory = struct('ideal', Inf(1, objectives), 'worst', -Inf(1, objectives), 'extremes', []);
X = rand(individuals, variables);
F = dtlz(problem, X, objectives);
for generation = 1:generations
    parents = X(randperm(individuals), :);
    offspring = calvorin_mutate(calvorin_sbx(parents, 0, 1, 1, 30), 0, 1, 1 / variables, 20);
    X = [X; offspring];
    F = [F; dtlz(problem, offspring, objectives)];
    [chosen, ~, ~, memory] = calvorin_select(F, individuals, 'Reference', Z, 'Memory', memory);
    X = X(chosen, :);
    F = F(chosen, :);
end

target = true_points(problem, Z);
distance = 0;
for i = 1:size(target, 1)
    distance = distance + sqrt(min(sum(bsxfun(@minus, F, target(i, :)) .^ 2, 2)));
end
distance = distance / size(target, 1);

if nargout == 0
    fprintf('NSGA-III on %s: %d objectives, %d variables, %d individuals, %d reference directions, ', ...
            upper(problem), objectives, variables, individuals, size(Z, 1));
    fprintf('%d generations, seed %d\n', generations, seed);
    fprintf('Inverted generational distance to the true front (%d points): %.6g\n', size(target, 1), distance);
end
if ~isempty(image)
    plot_fronts(F, image, 1, [720 600], target);
    if nargout == 0
        fprintf('Drawn into %s\n', image);
    end
end
outputs = {distance, F, X};
varargout = outputs(1:nargout);
end

function [divisions, individuals, generations] = settings(problem, objectives)
% Deb and Jain (2014), Tables I and II.
table = {3, 12, 92, [400 250]; 5, 6, 212, [600 350]; 8, [3 2], 156, [750 500]; 10, [3 2], 276, [1000 750]};
row = find([table{:, 1}] == objectives);
if isempty(row) || ~any(strcmpi(problem, {'DTLZ1', 'DTLZ2'}))
    error('nsga3_dtlz:problem', 'nsga3_dtlz: PROBLEM must be ''DTLZ1'' or ''DTLZ2'' and M one of 3, 5, 8, 10');
end
[divisions, individuals, generations] = table{row, 2:4};
generations = generations(1 + strcmpi(problem, 'DTLZ2'));
end

function F = dtlz(problem, X, objectives)
% DTLZ1 and DTLZ2 (Deb, Thiele, Laumanns and Zitzler, 2005), all rows at once.
last = X(:, objectives:end);
angles = X(:, 1:objectives - 1);
if strcmpi(problem, 'DTLZ1')
    g = 100 * (size(last, 2) + sum((last - 0.5) .^ 2 - cos(20 * pi * (last - 0.5)), 2));
    scale = 0.5 * (1 + g);
    kept = angles;
    turned = 1 - angles;
else
    scale = 1 + sum((last - 0.5) .^ 2, 2);
    kept = cos(angles * pi / 2);
    turned = sin(angles * pi / 2);
end
F = zeros(size(X, 1), objectives);
for i = 1:objectives
    f = scale .* prod(kept(:, 1:objectives - i), 2);
    if i > 1
        f = f .* turned(:, objectives - i + 1);
    end
    F(:, i) = f;
end
end

function target = true_points(problem, Z)
if strcmpi(problem, 'DTLZ1')
    target = Z / 2;
else
    target = bsxfun(@rdivide, Z, sqrt(sum(Z .^ 2, 2)));
end
end
