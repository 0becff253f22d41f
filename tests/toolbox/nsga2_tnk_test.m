% examples/nsga2_tnk.m, NSGA-II on the constrained problem TNK with Calvorin,
% calvorin_select's constrained selection and the operators of examples/:
% with a fixed seed and 50 of its 250 generations, its final feasible first
% front must come within an inverted generational distance of 0.02 of the
% true front. The bound lies above what seeds 1 to 20 reach after 50
% generations and below what any of them reaches after 10; measure both
% again from the source tree after the default build with
%   octave-cli --eval "addpath('build/default/octave', 'toolbox', 'examples');
%     for g = [10 50], fprintf('%d: %s\n', g, mat2str(sort(arrayfun(@(s) nsga2_tnk(g, s, ''), 1:20)), 3)), end"
% Its report and picture, as the example prints and draws them.
% Usage: octave-cli nsga2_tnk_test.m <folder holding Calvorin.mex> <toolbox folder> <examples folder> <scratch folder>
[mex_folder, toolbox, examples, scratch] = argv(){1:4};
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(mex_folder);
addpath(examples);
addpath(fullfile(fileparts(fileparts(mfilename('fullpath'))), 'mex', 'octave'));
if ~exist(scratch, 'dir')
  mkdir(scratch);
end

[distance, front, X, V] = nsga2_tnk(50, 1, '');
printf('inverted generational distance after 50 generations: %.6f\n', distance);
assert(distance < 0.02, sprintf('NSGA-II did not converge on TNK: inverted generational distance %.4f', distance));
assert_equal(size(X), [100 2], 'the final variables');
assert_equal(size(V), [100 2], 'the final constraint values');
assert(all(X(:) >= 0 & X(:) <= pi), 'a variable left [0, pi]');
% The constraints as TNK states them, and the front: feasible final
% individuals (f = x), none of which dominates another.
g = [1 + 0.1 * cos(16 * atan(X(:, 1) ./ X(:, 2))) - X(:, 1) .^ 2 - X(:, 2) .^ 2, ...
     (X(:, 1) - 0.5) .^ 2 + (X(:, 2) - 0.5) .^ 2 - 0.5];
assert(max(abs(g(:) - V(:))) < 1e-12, 'the constraint values');
feasible = X(all(V <= 0, 2), :);
assert(size(front, 1) >= 2 && all(ismember(front, feasible, 'rows')), 'the front is not of feasible individuals');
[fronts, ~, nfronts] = Calvorin(front);
assert_equal(nfronts, 1, 'the final first front is one front');
% Every feasible individual that no other feasible one dominates is on it.
[fronts, ~, ~] = Calvorin(feasible);
assert_equal(sortrows(front), sortrows(feasible(fronts{1}, :)), 'the front misses a feasible individual');

% The same seed gives the same run.
assert_equal(nsga2_tnk(50, 1, ''), distance, 'a second run with the same seed');

image = fullfile(scratch, 'nsga2_tnk.png');
[lines, picture] = example_report(@() nsga2_tnk(20, 3, image), image);
assert_equal(numel(lines), 4, ['the report: ' strjoin(lines, "\n")]);
assert_equal(lines{1}, 'NSGA-II on TNK: 2 variables, 2 constraints, 100 individuals, 20 generations, seed 3', ...
             'report line 1');
assert(~isempty(regexp(lines{2}, '^Final population: \d+ of 100 feasible, first front \d+$', 'once')), lines{2});
assert(~isempty(regexp(lines{3}, '^Inverted generational distance to the true front \(\d+ points\): \d\.\d{6}$', ...
                       'once')), lines{3});
assert_equal(lines{4}, ['Drawn into ' image], 'report line 4');
assert_equal(size(picture), [480 720 3], 'the picture');
% The true front in black, the first front in its colour.
shown = unique(reshape(picture, [], 3), 'rows');
assert(ismember([0 0 0], shown, 'rows') && ismember([31 119 180], shown, 'rows'), 'the picture lacks a front');
