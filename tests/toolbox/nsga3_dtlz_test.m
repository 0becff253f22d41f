% examples/nsga3_dtlz.m, NSGA-III on DTLZ2 with three objectives: with a fixed
% seed and 40 of its 250 generations its final population must come within
% an inverted generational distance of 0.07 of the reference directions'
% points on the true front. The bound lies above what seeds 1 to 20 reach
% after 40 generations and below what any of them reaches after 20; measure
% both again from the source tree after the default build with
%   octave-cli --eval "addpath('toolbox', 'examples'); addpath('build/default/octave');
%     for g = [20 40], fprintf('%d: %s\n', g, mat2str(sort(arrayfun(@(s) nsga3_dtlz('DTLZ2', 3, g, s, ''), 1:20)), 3)), end"
% Its report and picture, as the example prints and draws them, and DTLZ1's
% and DTLZ2's values where the true front is known.
% Usage: octave-cli nsga3_dtlz_test.m <folder holding the MEX-files> <toolbox folder> <examples folder> <scratch folder>
[mex_folder, toolbox, examples, scratch] = argv(){1:4};
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(examples);
addpath(mex_folder);
addpath(fullfile(fileparts(fileparts(mfilename('fullpath'))), 'mex', 'octave'));
if ~exist(scratch, 'dir')
  mkdir(scratch);
end

[distance, F, X] = nsga3_dtlz('DTLZ2', 3, 40, 1, '');
printf('inverted generational distance after 40 generations: %.6f\n', distance);
assert(distance < 0.07, sprintf('NSGA-III did not converge: inverted generational distance %.4f', distance));
assert(isequal(size(F), [92 3]) && isequal(size(X), [92 12]), 'the final population');
assert(all(X(:) >= 0 & X(:) <= 1), 'a variable left [0, 1]');
% DTLZ2's values lie on or beyond the unit sphere.
assert(all(sqrt(sum(F .^ 2, 2)) >= 1 - 1e-12), 'a DTLZ2 value inside the unit sphere');
assert(isequal(nsga3_dtlz('DTLZ2', 3, 40, 1, ''), distance), 'a second run with the same seed');

% With every distance variable at 1/2 (g = 0) each problem is on its true
% front: DTLZ1's values sum to 1/2, DTLZ2's lie on the unit sphere. Zero
% generations measure the first population.
[~, F1] = nsga3_dtlz('DTLZ1', 5, 0, 2, '');
[~, F2] = nsga3_dtlz('DTLZ2', 5, 0, 2, '');
assert(all(F1(:) >= 0) && all(sum(F1, 2) >= 0.5 - 1e-12), 'DTLZ1 below its front');
assert(all(F2(:) >= 0) && all(sum(F2 .^ 2, 2) >= 1 - 1e-12), 'DTLZ2 below its front');

image = fullfile(scratch, 'nsga3_dtlz2_3.png');
[lines, picture] = example_report(@() nsga3_dtlz('DTLZ2', 3, 10, 3, image), image);
assert(numel(lines) == 3, ['the report: ' strjoin(lines, "\n")]);
assert(strcmp(lines{1}, ['NSGA-III on DTLZ2: 3 objectives, 12 variables, 92 individuals, 91 reference ' ...
                         'directions, 10 generations, seed 3']), lines{1});
assert(~isempty(regexp(lines{2}, '^Inverted generational distance to the true front \(91 points\): [0-9.e-]+$', ...
                       'once')), lines{2});
assert(strcmp(lines{3}, ['Drawn into ' image]), lines{3});
assert(isequal(size(picture), [600 720 3]), 'the picture');

try
  nsga3_dtlz('DTLZ3', 3, 1, 1, '');
  error('test:refused', 'DTLZ3 was not refused');
catch failure
  assert(strcmp(failure.identifier, 'nsga3_dtlz:problem'), failure.message);
end
