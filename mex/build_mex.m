function build_mex(outdir)
%BUILD_MEX Build the Calvorin MEX-file with this host's own mex command.
%   BUILD_MEX builds Calvorin from the sources beside this file (the gateway
%   in mex/ and the sorting core in core/) into the folder of this file,
%   with its help text Calvorin.m, which carries the version named in the
%   sources' CMakeLists.txt. BUILD_MEX(OUTDIR) puts both into OUTDIR.
%   Works from any current folder, in MATLAB (with a configured C++
%   compiler, see "mex -setup C++") and in Octave (with mkoctfile).
%
%   Example:
%     build_mex(fullfile(tempdir, 'calvorin'));
%     addpath(fullfile(tempdir, 'calvorin'));
%     [fronts, count, nfronts] = Calvorin([1 2; 2 1; 3 3])

here = fileparts(mfilename('fullpath'));
core = fullfile(fileparts(here), 'core');
calvorin_version = project_version(fileparts(here));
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

% The help text goes beside the MEX-file, where help Calvorin finds it,
% with the version of the sources in its first line.
help_text = strrep(fileread(fullfile(here, 'Calvorin.m.in')), '@PROJECT_VERSION@', calvorin_version);
target = fullfile(outdir, 'Calvorin.m');
if ~exist(target, 'file') || ~strcmp(fileread(target), help_text)
    file = fopen(target, 'w');
    if file < 0
        error('build_mex: cannot write %s', target);
    end
    fwrite(file, help_text, 'char');
    fclose(file);
end
end

function number = project_version(root)
% The version is defined once, in the project() line of CMakeLists.txt.
cmake_file = fullfile(root, 'CMakeLists.txt');
if ~exist(cmake_file, 'file')
    error('build_mex: %s is missing; it names the version', cmake_file);
end
number = regexp(fileread(cmake_file), 'project\s*\(\s*Calvorin\s+VERSION\s+(\d+\.\d+\.\d+)', 'tokens', 'once');
if isempty(number)
    error('build_mex: no "project(Calvorin VERSION x.y.z" line in %s', cmake_file);
end
number = number{1};
end

function restore_flags(saved)
if isempty(saved)
    unsetenv('CXXFLAGS');
else
    setenv('CXXFLAGS', saved);
end
end
