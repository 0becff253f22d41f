% Calvorin.m beside Calvorin.mex: Octave calls the MEX-file and shows the
% help text of the .m file, whose first line carries the version, and whose
% examples give the results they state.
% Usage: octave-cli help_test.m <folder> <version> <toolbox folder>
[folder, version, toolbox] = argv(){1:3};
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(folder);
assert(exist(fullfile(folder, 'Calvorin.m'), 'file') == 2);
assert(which('Calvorin'), fullfile(folder, 'Calvorin.mex'));
assert(exist('Calvorin'), 3);  % a MEX-file

text = evalc('help Calvorin');
lines = strtrim(strsplit(get_help_text('Calvorin'), "\n", 'CollapseDelimiters', false));
assert(lines{1}, ['CALVORIN ' version '  Sort a population into Pareto fronts (non-dominated sorting).']);
for part = {lines{1}, '[FRONTS, COUNT, NFRONTS] = CALVORIN(P)', 'Only one input is required.', ...
            'Three outputs are required.', 'There is error in input matrix!', 'Example:', ...
            'modulo 2^32', 'not a property of the', 'may land in any front', 'Inf in', 'rank', ...
            'calvorin_ranks', 'calvorin_crowding', 'calvorin_select'}
  assert(~isempty(strfind(text, part{1})), ['help Calvorin lacks: ' part{1}]);
end

% The examples: each block of code after its heading, and the comment lines
% in it that state the results.
code = {};
claims = {};
for heading = {'Example:', 'The rank of each row'}
  at = find(strncmp(lines, heading{1}, numel(heading{1})), 1);
  assert(~isempty(at), ['help Calvorin lacks the example: ' heading{1}]);
  block = lines(at + 1:end);
  block = block(1:find([cellfun(@isempty, block), true], 1) - 1);
  assert(~isempty(block), ['the example is empty: ' heading{1}]);
  stated = strncmp(block, '%', 1);
  code = [code, block(~stated)];
  claims = [claims, regexprep(block(stated), '^%\s*', '')];
end
evalc(strjoin(code, "\n"));
got = {fronts, count, nfronts, rank};
evalc(strjoin(claims, "\n"));
assert(got, {fronts, count, nfronts, rank});
