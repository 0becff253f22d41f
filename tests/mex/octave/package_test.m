% The Octave package as a user installs it: pkg install builds every MEX-file
% of mex/mexfiles.txt from the tarball's sources with this Octave's own
% mkoctfile, also where the temporary folder's name holds a blank (TMPDIR:
% the test's caller sets it so); pkg load puts them and their help on the
% path, Calvorin sorts as the native build does, and pkg uninstall leaves
% nothing behind. The installed functions' own tests run (test <name>), and
% news shows the changelog. A package that does not compile is refused and
% leaves nothing installed.
% Usage: octave-cli package_test.m <calvorin-<version>.tar.gz> <folder holding
%        the native build's Calvorin.mex> <version> <scratch folder>
%        <table of worked examples> <CHANGELOG.md> <mex/mexfiles.txt>
[tarball, native, version, scratch, examples_table, changelog, mex_list] = argv(){1:7};
addpath(fileparts(mfilename('fullpath')));

[status, ~] = system('make --version');
assert(status == 0, 'pkg install runs make, which is not installed (Debian: apt-get install make)');
prefix = private_packages(scratch);
% pkg unpacks, and mkoctfile compiles, in the temporary folder.
assert(any(getenv('TMPDIR') == ' '), 'TMPDIR must name a folder whose name holds a blank');
mkdir(getenv('TMPDIR'));

function names = installed()
  names = cellfun(@(description) description.name, pkg('list'), 'UniformOutput', false);
end

function check_prefix_empty(prefix, when)
  left = dir(prefix);
  left = setdiff({left.name}, {'.', '..'});
  assert(isempty(left), sprintf('%s, the prefix still holds: %s', when, strjoin(left, ', ')));
end

% Install and load.
lastwarn('');
pkg('install', '-local', tarball);
assert(isempty(lastwarn()), ['pkg install warned: ' lastwarn()]);
list = pkg('list');
assert(installed(), {'calvorin'});
assert(list{1}.version, version);
pkg('load', 'calvorin');
location = which('Calvorin');
assert(strncmp(location, prefix, numel(prefix)) && strcmp(location(end - 3:end), '.mex'), ...
       ['Calvorin is not the package''s MEX-file: ' location]);
for name = {'plot_fronts', 'calvorin_ranks', 'calvorin_crowding', 'calvorin_select'}
  assert(strncmp(which(name{1}), prefix, numel(prefix)), [name{1} ' is not the package''s']);
end
% Every MEX-file, with its help text beside it.
entries = regexp(regexprep(fileread(mex_list), '#[^\n]*', ''), '^\s*(\w+)', 'tokens', 'lineanchors');
for entry = entries
  name = entry{1}{1};
  [folder, ~, extension] = fileparts(which(name));
  assert(strcmp(extension, '.mex') && strncmp(folder, prefix, numel(prefix)), [name ' is not the package''s MEX-file']);
  assert(exist(fullfile(folder, [name '.m']), 'file') == 2, [name '.m is not beside ' name '.mex']);
end
% The functions are listed in the package's INDEX, as pkg describe shows.
listed = pkg('describe', 'calvorin');
listed = [listed{1}.provides{:}];
assert(all(ismember({'Calvorin', 'calvorin_ranks', 'calvorin_crowding', 'calvorin_select', 'plot_fronts'}, ...
                    [listed.functions])), 'the package''s INDEX lacks a function');
[chosen, rank, d] = calvorin_select([1 9; 2 4; 5 2; 9 1; 9 9; 10 3], 3);
assert({chosen, rank, d}, {[1; 4; 2], [1; 1; 1; 1; 2; 2], [Inf; 1.375; 1.25; Inf; Inf; Inf]});

% Each function's %!test blocks, as a user runs them, from the installed
% files.
for name = {'Calvorin', 'calvorin_ranks', 'calvorin_crowding', 'calvorin_select', 'plot_fronts'}
  [passed, total] = test(name{1}, 'quiet');
  assert(total > 0 && passed == total, sprintf('test %s: %d of %d passed', name{1}, passed, total));
end

% NEWS: every release of the changelog, under its own heading.
news_text = evalc('news calvorin');
releases = regexp(fileread(changelog), '(?m)^## (\S+)', 'tokens');
assert(~isempty(releases), 'the changelog names no release');
for r = releases
  heading = ['calvorin ' r{1}{1}];
  assert(~isempty(strfind(news_text, [heading "\n" repmat('-', 1, numel(heading))])), ...
         ['news calvorin lacks ' heading]);
end

% The help, with the version in its first line.
lines = strtrim(strsplit(evalc('help Calvorin'), "\n"));
lines = lines(~cellfun(@isempty, lines));
first = ['CALVORIN ' version '  Sort a population into Pareto fronts'];
assert(numel(lines) > 1 && strncmp(lines{2}, first, numel(first)), ['help Calvorin reads: ' strjoin(lines(1:min(2, end)), ' / ')]);

% The worked examples, then random populations (ties, -0, NaN and +-Inf
% among them) sorted by the package and by the native build alike.
check_worked_examples(examples_table);
rand('state', 5);
values = [-Inf -0 0 1 2 Inf NaN];
populations = {
  rand(500, 2)
  floor(4 * rand(400, 3))
  rand(300, 5)
  values(randi(numel(values), 200, 3))
  values(randi(numel(values), 150, 4))
};
packaged = cell(size(populations));
for i = 1:numel(populations)
  [fronts, count, nfronts] = Calvorin(populations{i});
  packaged{i} = {fronts, count, nfronts};
end
pkg('unload', 'calvorin');
clear Calvorin;
addpath(native);
assert(which('Calvorin'), fullfile(native, 'Calvorin.mex'));
for i = 1:numel(populations)
  [fronts, count, nfronts] = Calvorin(populations{i});
  what = sprintf('random population %d', i);
  same_fronts(packaged{i}{1}, fronts, what);
  assert_equal(packaged{i}{2}, count, what);
  assert_equal(packaged{i}{3}, nfronts, what);
end
rmpath(native);
clear Calvorin;

pkg('uninstall', '-local', 'calvorin');
assert(isempty(installed()), 'calvorin is still listed after pkg uninstall');
assert(isempty(which('Calvorin')), 'Calvorin is still on the path after pkg uninstall');
check_prefix_empty(prefix, 'after pkg uninstall');

% The same package with a syntax error in the gateway.
broken = fullfile(scratch, 'broken');
top = ['calvorin-' version];
untar(tarball, broken);
file = fopen(fullfile(broken, top, 'src', 'mex', 'gateway.cpp'), 'a');
fputs(file, "\nthis line is not C++\n");
fclose(file);
tar(fullfile(scratch, [top '.tar']), top, broken);
broken_tarball = gzip(fullfile(scratch, [top '.tar'])){1};
disp('Installing a package that does not compile: the compiler''s errors below are expected.');
failure = '';
try
  pkg('install', '-local', broken_tarball);
catch caught
  failure = caught.message;
end
assert(~isempty(failure), 'pkg install of a package that does not compile succeeded');
assert(~isempty(strfind(failure, 'make')) && ~isempty(strfind(failure, 'calvorin')), ...
       ['pkg install failed otherwise than in make: ' failure]);
assert(isempty(installed()), 'a package that does not compile is listed as installed');
check_prefix_empty(prefix, 'after the failed pkg install');
