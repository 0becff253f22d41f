% The examples as the Octave package ships them: after pkg install and pkg
% load they are on the path beside the functions, listed in the package's
% INDEX, and each runs from there, reading and drawing as it does from the
% sources.
% Usage: octave-cli examples_package_test.m <calvorin-<version>.tar.gz> <examples folder> <scratch folder>
[tarball, examples, scratch] = argv(){1:3};
addpath(fullfile(fileparts(fileparts(mfilename('fullpath'))), 'mex', 'octave'));

prefix = private_packages(scratch);
if ~isempty(getenv('TMPDIR'))
  mkdir(getenv('TMPDIR'));
end
pkg('install', '-local', tarball);
pkg('load', 'calvorin');

shipped = dir(fullfile(examples, '*.m'));
names = regexprep({shipped.name}, '\.m$', '');
listed = pkg('describe', 'calvorin');
listed = [listed{1}.provides{:}];
for name = names
  assert(strncmp(which(name{1}), prefix, numel(prefix)), [name{1} ' is not the package''s']);
  assert(ismember(name{1}, [listed.functions]), ['the package''s INDEX lacks ' name{1}]);
end

report = evalc('calvorin_example');
assert(~isempty(strfind(report, "Population: 408 solutions, 2 objectives\nFronts: 19\n")), ...
       ['calvorin_example reports: ' report]);
% Each NSGA-II example, a few generations with its picture.
for name = {'nsga2_zdt1', 'nsga2_tnk'}
  image = fullfile(scratch, [name{1} '.png']);
  report = evalc(sprintf('%s(5, 1, image)', name{1}));
  assert(~isempty(regexp(report, 'Inverted generational distance to the true front \(\d+ points\): \d\.\d{6}\n', ...
                         'once')), [name{1} ' reports: ' report]);
  assert_equal(size(imread(image)), [480 720 3], [name{1} ': the picture']);
end

pkg('uninstall', '-local', 'calvorin');
assert(isempty(which('nsga2_tnk')), 'the examples are still on the path after pkg uninstall');
