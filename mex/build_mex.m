function build_mex(outdir)
%BUILD_MEX Build the Calvorin MEX-file with this host's own mex command.
%   BUILD_MEX builds Calvorin from the sources beside this file (the gateway
%   in mex/ and the sorting core in core/) into the folder of this file.
%   BUILD_MEX(OUTDIR) puts it, and its help text Calvorin.m, into OUTDIR.
%   Works from any current folder, in MATLAB (with a configured C++
%   compiler, see "mex -setup C++") and in Octave (with mkoctfile).
%
%   Example:
%     build_mex(fullfile(tempdir, 'calvorin'));
%     addpath(fullfile(tempdir, 'calvorin'));
%     [fronts, count, nfronts] = Calvorin([1 2; 2 1; 3 3])

here = fileparts(mfilename('fullpath'));
core = fullfile(fileparts(here), 'core');
if nargin < 1
    outdir = here;
end
if ~exist(outdir, 'dir')
    mkdir(outdir);
end

sources = dir(fullfile(core, '*.cpp'));
sources = cellfun(@(name) fullfile(core, name), {sources.name}, 'UniformOutput', false);
sources = [{fullfile(here, 'gateway.cpp')}, sources];
includes = {['-I' here], ['-I' core]};

if exist('OCTAVE_VERSION', 'builtin') ~= 0
    mex('-DCALVORIN_OCTAVE', includes{:}, sources{:}, '-o', fullfile(outdir, 'Calvorin.mex'));
else
    % MATLAB's mex names the release it builds with through its own
    % mexfilerequiredapiversion; -largeArrayDims selects MEX API 7.3.
    mex('-largeArrayDims', includes{:}, sources{:}, '-outdir', outdir, '-output', 'Calvorin');
end

% The help text goes beside the MEX-file, where help Calvorin finds it.
help_file = fullfile(here, 'Calvorin.m');
target = fullfile(outdir, 'Calvorin.m');
if ~exist(target, 'file') || ~strcmp(fileread(target), fileread(help_file))
    copyfile(help_file, target);
end
end
