function build_mex(outdir)
%BUILD_MEX Build Calvorin's MEX-files with this host's own mex command.
%   BUILD_MEX builds every MEX-file that mexfiles.txt beside this file lists
%   (Calvorin, calvorin_ranks, calvorin_crowding, calvorin_select) from the
%   sources beside this file (the gateways in mex/) and the sorting core
%   (core/, the files core/sources.txt lists) into the folder of this file,
%   each beside its help text: Calvorin.m, which carries the version named
%   in the sources' CMakeLists.txt, and the others' from toolbox/.
%   BUILD_MEX(OUTDIR) puts them into OUTDIR.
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

% The lists every build route reads. The core's memory comes from the host
% (hostmemory.cpp), not from the C library (core/memory.cpp), so that the
% host can free it when it ends a call.
core_sources = full_names(core, read_list(fullfile(core, 'sources.txt')));
% mexfiles.txt: per line the function's name, then its sources in mex/.
[names, gateways] = split_entries(read_list(fullfile(here, 'mexfiles.txt')), here);
includes = {['-I' here], ['-I' core]};

% Only the two entry points may leave a file: names as plain as the core's
% (N, M, f, compare) could bind to another library's in the host process.
hidden = '-fvisibility=hidden';
if exist('OCTAVE_VERSION', 'builtin') ~= 0
    build_octave(outdir, names, gateways, [core_sources, {fullfile(here, 'hostmemory.cpp')}], includes, hidden);
else
    % MATLAB's mex names the release it builds with through its own
    % mexfilerequiredapiversion; -largeArrayDims selects MEX API 7.3.
    flags = {};
    if ~ispc
        flags = {['CXXFLAGS=$CXXFLAGS ' hidden]};
    end
    for k = 1:numel(names)
        sources = [gateways{k}, {fullfile(here, 'hostmemory.cpp')}, core_sources];
        mex('-largeArrayDims', flags{:}, includes{:}, sources{:}, '-outdir', outdir, '-output', names{k});
    end
end

% Each help text goes beside its MEX-file, where help finds it and where
% the MEX-file takes precedence over it: Calvorin's with the version of the
% sources in its first line, the others' from toolbox/.
help_text = strrep(fileread(fullfile(here, 'Calvorin.m.in')), '@PROJECT_VERSION@', calvorin_version);
write_if_changed(fullfile(outdir, 'Calvorin.m'), help_text);
for k = 1:numel(names)
    if ~strcmp(names{k}, 'Calvorin')
        toolbox = fullfile(fileparts(here), 'toolbox', [names{k} '.m']);
        write_if_changed(fullfile(outdir, [names{k} '.m']), fileread(toolbox));
    end
end
end

function write_if_changed(target, text)
if ~exist(target, 'file') || ~strcmp(fileread(target), text)
    file = fopen(target, 'w');
    if file < 0
        error('build_mex: cannot write %s', target);
    end
    fwrite(file, text, 'char');
    fclose(file);
end
end

function build_octave(outdir, names, gateways, shared, includes, hidden)
% Each source compiled on its own, then each MEX-file linked from objects
% named relative to OUTDIR: mkoctfile quotes neither the objects it makes of
% several sources in the temporary folder nor the names it links, so a blank
% in TMPDIR or OUTDIR would break them. SHARED (the core and its allocator)
% is compiled once for all.
saved_flags = getenv('CXXFLAGS');
saved_folder = pwd;
setenv('CXXFLAGS', [strtrim(mkoctfile('-p', 'CXXFLAGS')) ' ' hidden]);
cd(outdir);
made = {};
try
    shared_objects = compile(shared, 'shared_', includes);
    made = shared_objects;
    for k = 1:numel(names)
        objects = compile(gateways{k}, [names{k} '_'], includes);
        made = [made, objects];
        run_mkoctfile('--mex', objects{:}, shared_objects{:}, '-o', [names{k} '.mex']);
    end
catch failure
    finish(saved_flags, saved_folder, made);
    rethrow(failure);
end
finish(saved_flags, saved_folder, made);
end

function objects = compile(sources, prefix, includes)
objects = cell(size(sources));
for k = 1:numel(sources)
    [~, name] = fileparts(sources{k});
    objects{k} = [prefix name '.o'];
    run_mkoctfile('--mex', '-c', '-DCALVORIN_OCTAVE', includes{:}, sources{k}, '-o', objects{k});
end
end

function run_mkoctfile(varargin)
[output, status] = mkoctfile(varargin{:});
if status ~= 0
    error('build_mex: mkoctfile %s failed:\n%s', strjoin(varargin, ' '), output);
end
end

function finish(saved_flags, saved_folder, objects)
for k = 1:numel(objects)
    if exist(objects{k}, 'file')
        delete(objects{k});
    end
end
cd(saved_folder);
if isempty(saved_flags)
    unsetenv('CXXFLAGS');
else
    setenv('CXXFLAGS', saved_flags);
end
end

function entries = read_list(file)
% A list's entries, one a line; '#' starts a comment.
if ~exist(file, 'file')
    error('build_mex: %s is missing; it lists what to build', file);
end
lines = strtrim(regexp(regexprep(fileread(file), '#[^\n]*', ''), '\n', 'split'));
entries = lines(~cellfun(@isempty, lines));
end

function [names, sources] = split_entries(entries, folder)
% Each entry's first word, and the rest as files of FOLDER.
names = cell(size(entries));
sources = cell(size(entries));
for k = 1:numel(entries)
    words = regexp(entries{k}, '\S+', 'match');
    names{k} = words{1};
    sources{k} = full_names(folder, words(2:end));
end
end

function names = full_names(folder, names)
names = cellfun(@(name) fullfile(folder, name), names, 'UniformOutput', false);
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
