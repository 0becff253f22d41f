% examples/nsga2_zdt1.m, NSGA-II on ZDT1 with Calvorin, the functions of
% toolbox/ and the operators of examples/: with a fixed seed and 100 of its
% 250 generations its final first front must come within an inverted
% generational distance of 0.04 of the true front. The bound lies above what
% seeds 1 to 20 reach after 100 generations and below what any of them
% reaches after 50; measure both again from the source tree after the
% default build with
%   octave-cli --eval "addpath('build/default/octave', 'toolbox', 'examples');
%     for g = [50 100], fprintf('%d: %s\n', g, mat2str(sort(arrayfun(@(s) nsga2_zdt1(g, s, ''), 1:20)), 3)), end"
% Its report and picture, as the example prints and draws them.
% Usage: octave-cli nsga2_test.m <folder holding Calvorin.mex> <toolbox folder> <examples folder> <scratch folder>
[mex_folder, toolbox, examples, scratch] = argv(){1:4};
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(mex_folder);
addpath(examples);
addpath(fullfile(fileparts(fileparts(mfilename('fullpath'))), 'mex', 'octave'));
if ~exist(scratch, 'dir')
  mkdir(scratch);
end

[distance, front, X] = nsga2_zdt1(100, 1, '');
printf('inverted generational distance after 100 generations: %.6f\n', distance);
assert(distance < 0.04, sprintf('NSGA-II did not converge: inverted generational distance %.4f', distance));
assert_equal(size(X), [100 30], 'the final variables');
assert(all(X(:) >= 0 & X(:) <= 1), 'a variable left [0, 1]');
% The front's members are the ZDT1 values of final individuals, none of
% which dominates another.
assert(size(front, 1) >= 2 && all(front(:, 1) >= 0 & front(:, 1) <= 1 & front(:, 2) >= 0), 'the final first front');
[fronts, ~, nfronts] = Calvorin(front);
assert_equal(nfronts, 1, 'the final first front is one front');

% The same seed gives the same run.
assert_equal(nsga2_zdt1(100, 1, ''), distance, 'a second run with the same seed');

image = fullfile(scratch, 'nsga2_zdt1.png');
[lines, picture] = example_report(@() nsga2_zdt1(20, 3, image), image);
assert_equal(numel(lines), 4, ['the report: ' strjoin(lines, "\n")]);
assert_equal(lines{1}, 'NSGA-II on ZDT1: 30 variables, 100 individuals, 20 generations, seed 3', 'report line 1');
assert(~isempty(regexp(lines{2}, '^Final first front: \d+ of 100 individuals$', 'once')), lines{2});
assert(~isempty(regexp(lines{3}, '^Inverted generational distance to the true front \(1000 points\): \d\.\d{6}$', ...
                       'once')), lines{3});
assert_equal(lines{4}, ['Drawn into ' image], 'report line 4');
assert_equal(size(picture), [480 720 3], 'the picture');
% The true front in black, the first front in its colour.
shown = unique(reshape(picture, [], 3), 'rows');
assert(ismember([0 0 0], shown, 'rows') && ismember([31 119 180], shown, 'rows'), 'the picture lacks a front');
