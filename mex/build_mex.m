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

% The core's memory comes from the host (hostmemory.cpp), not from the C
% library (core/memory.cpp), so that the host can free it when it ends a call.
sources = dir(fullfile(core, '*.cpp'));
sources = setdiff({sources.name}, {'memory.cpp'});
sources = cellfun(@(name) fullfile(core, name), sources, 'UniformOutput', false);
sources = [{fullfile(here, 'gateway.cpp'), fullfile(here, 'hostmemory.cpp')}, sources];
includes = {['-I' here], ['-I' core]};

% Only the two entry points may leave the file: names as plain as the core's
% (N, M, f, compare) could bind to another library's in the host process.
hidden = '-fvisibility=hidden';
if exist('OCTAVE_VERSION', 'builtin') ~= 0
    saved = getenv('CXXFLAGS');
    setenv('CXXFLAGS', [strtrim(mkoctfile('-p', 'CXXFLAGS')) ' ' hidden]);
    try
        mex('-DCALVORIN_OCTAVE', includes{:}, sources{:}, '-o', fullfile(outdir, 'Calvorin.mex'));
    catch failure
        restore_flags(saved);
        rethrow(failure);
    end
    restore_flags(saved);
else
    % MATLAB's mex names the release it builds with through its own
    % mexfilerequiredapiversion; -largeArrayDims selects MEX API 7.3.
    flags = {};
    if ~ispc
        flags = {['CXXFLAGS=$CXXFLAGS ' hidden]};
    end
    mex('-largeArrayDims', flags{:}, includes{:}, sources{:}, '-outdir', outdir, '-output', 'Calvorin');
end

% The help text goes beside the MEX-file, where help Calvorin finds it.
help_file = fullfile(here, 'Calvorin.m');
target = fullfile(outdir, 'Calvorin.m');
if ~exist(target, 'file') || ~strcmp(fileread(target), fileread(help_file))
    copyfile(help_file, target);
end
end

function restore_flags(saved)
if isempty(saved)
    unsetenv('CXXFLAGS');
else
    setenv('CXXFLAGS', saved);
end
end
