% Calvorin.m beside Calvorin.mex: Octave calls the MEX-file and shows the
% help text of the .m file. Usage: octave-cli help_test.m <folder>
folder = argv(){1};
addpath(folder);
assert(exist(fullfile(folder, 'Calvorin.m'), 'file') == 2);
assert(which('Calvorin'), fullfile(folder, 'Calvorin.mex'));
assert(exist('Calvorin'), 3);  % a MEX-file

text = evalc('help Calvorin');
for part = {'[FRONTS, COUNT, NFRONTS] = CALVORIN(P)', 'Only one input is required.', ...
            'Three outputs are required.', 'There is error in input matrix!', 'Example:'}
  assert(~isempty(strfind(text, part{1})), ['help Calvorin lacks: ' part{1}]);
end
