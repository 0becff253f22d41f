% build_mex.m builds every MEX-file of mex/mexfiles.txt with Octave's own
% mkoctfile, from any current folder, into a folder whose name holds a blank
% (its caller also gives TMPDIR one), and writes the same help text as the
% CMake build.
% Usage: octave-cli build_mex_test.m <mex source folder> <output folder> <the CMake build's Calvorin.m>
[source, output, configured] = argv(){1:3};
assert(any(output == ' ') && any(getenv('TMPDIR') == ' '), 'the output folder and TMPDIR must hold a blank');
mkdir(getenv('TMPDIR'));
if exist(output, 'dir')
  confirm_recursive_rmdir(false);
  rmdir(output, 's');
end
cd(tempdir);
addpath(source);
build_mex(output);
rmpath(source);

addpath(output);
entries = regexp(regexprep(fileread(fullfile(source, 'mexfiles.txt')), '#[^\n]*', ''), '^\s*(\w+)', 'tokens', 'lineanchors');
for entry = entries
  assert(which(entry{1}{1}), fullfile(output, [entry{1}{1} '.mex']));
  assert(exist(fullfile(output, [entry{1}{1} '.m']), 'file') == 2, ['no help text beside ' entry{1}{1} '.mex']);
end
assert(isempty(glob(fullfile(output, '*.o'))), 'build_mex left object files behind');
assert(fileread(fullfile(output, 'Calvorin.m')), fileread(configured));
[fronts, count, nfronts] = Calvorin([1 8; 2 10; 3 12; 4 9; 5 11; 6 13; 7 1]);
assert(fronts, {[1; 7]; [2; 4]; [3; 5]; 6});
assert([count, nfronts], [11, 4]);
try
  Calvorin();
  error('Calvorin() did not fail');
catch failure
  assert(failure.message, 'Calvorin: Only one input is required.');
end
