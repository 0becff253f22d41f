% toolbox/plot_fronts.m: the PNG image it writes and the figure it draws:
% the title, a legend beside the plot with one entry per drawn front and one
% for the later fronts, distinct colours for up to twenty fronts, 3-D for
% three objectives, parallel coordinates for four or more. Every file name is
% written literally and runs nothing; a refused or failed call leaves no
% figure and no file. It leaves no figure open, and the session's warnings
% and locale as they were.
% Usage: octave-cli plot_fronts_test.m <folder holding Calvorin.mex> <toolbox folder> <examples folder>
%        <scratch folder>
[folder, toolbox, examples, scratch] = argv(){1:4};
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(folder);
addpath(fileparts(mfilename('fullpath')));
% A fresh scratch folder: the tests below count the files in it.
confirm_recursive_rmdir(false);
if exist(scratch, 'dir')
  rmdir(scratch, 's');
end
mkdir(scratch);
locale = getenv('LC_ALL');
silenced = {'Octave:gnuplot-graphics', 'print:nogs'};
states = cellfun(@(id) warning('query', id).state, silenced, 'UniformOutput', false);
lastwarn('');

% get() of several objects, as a cell column even for one
function values = property(objects, name)
  values = get(objects, name);
  if ~iscell(values)
    values = {values};
  end
end

singles = @(ks) arrayfun(@(k) sprintf('front %d (1 row)', k), ks, 'UniformOutput', false);
% population, COUNT ([]: the default), image size ([]: the default), title, legend
cases = {
  load(fullfile(examples, 'population.txt')), [], [], 'First 5 of 19 Pareto fronts of 408 solutions', ...
    {'front 1 (60 rows)', 'front 2 (46 rows)', 'front 3 (40 rows)', 'front 4 (30 rows)', 'front 5 (26 rows)', ...
     'fronts 6 to 19 (206 rows)'}
  load(fullfile(examples, 'population.txt')), 2, [720 480], 'First 2 of 19 Pareto fronts of 408 solutions', ...
    {'front 1 (60 rows)', 'front 2 (46 rows)', 'fronts 3 to 19 (302 rows)'}
  [1 2; 2 1; 1.5 1.5], [], [], '1 Pareto front of 3 solutions', {'front 1 (3 rows)'}
  [4 4], [], [], '1 Pareto front of 1 solution', {'front 1 (1 row)'}
  [1 1; 2 2], 1, [], 'First 1 of 2 Pareto fronts of 2 solutions', {'front 1 (1 row)', 'front 2 (1 row)'}
  repmat((1:25)', 1, 2), 20, [], 'First 20 of 25 Pareto fronts of 25 solutions', ...
    [singles(1:20), {'fronts 21 to 25 (5 rows)'}]
  [1 2 3; 3 2 1; 2 2 2; 4 4 4], 5, [], '2 Pareto fronts of 4 solutions', {'front 1 (3 rows)', 'front 2 (1 row)'}
  [1 2 3 4; 4 3 2 1; 2 2 2 2; 5 5 5 5; 6 6 6 6], 2, [], 'First 2 of 3 Pareto fronts of 5 solutions', ...
    {'front 1 (3 rows)', 'front 2 (1 row)', 'front 3 (1 row)'}
  [eye(10); ones(1, 10); 2 * ones(1, 10)], [], [640 400], '3 Pareto fronts of 12 solutions', ...
    {'front 1 (10 rows)', 'front 2 (1 row)', 'front 3 (1 row)'}
};
grey = [0.72 0.72 0.72];
for i = 1:rows(cases)
  [P, count, pixels, expected_title, expected_legend] = cases{i, :};
  what = sprintf('case %d', i);
  image = fullfile(scratch, sprintf('fronts%d.png', i));
  if exist(image, 'file')
    delete(image);
  end
  h = plot_fronts(P, image, count, pixels);
  plot_axes = findobj(h, 'tag', 'fronts');
  key_axes = findobj(h, 'tag', 'fronts_key');

  assert_equal(get(get(plot_axes, 'title'), 'string'), expected_title, what);
  texts = findobj(key_axes, 'type', 'text');
  positions = cell2mat(property(texts, 'position'));
  [~, downwards] = sort(positions(:, 2), 'descend');
  assert_equal(property(texts(downwards), 'string')', expected_legend, what);
  % Beside the plot, not over it.
  plot_box = get(plot_axes, 'position');
  key_box = get(key_axes, 'position');
  assert(plot_box(1) + plot_box(3) <= key_box(1), [what ': the legend overlaps the plot']);

  % One colour per front drawn, the later fronts in grey.
  [~, ~, nfronts] = Calvorin(P);
  fronts_drawn = min([count, 5](1), nfronts);
  colours = unique(cell2mat(property(findobj(plot_axes, 'type', 'line'), 'color')), 'rows');
  assert_equal(rows(setdiff(colours, grey, 'rows')), fronts_drawn, [what ': colours of the fronts']);
  assert_equal(ismember(grey, colours, 'rows'), fronts_drawn < nfronts, [what ': grey for the later fronts']);
  if size(P, 2) == 3
    assert_equal(get(get(plot_axes, 'zlabel'), 'string'), 'objective 3', what);
    assert(get(plot_axes, 'view')(2) ~= 90, [what ': three objectives drawn flat']);
  elseif size(P, 2) > 3
    assert_equal(get(plot_axes, 'xtick'), 1:columns(P), [what ': an axis per objective']);
    assert_equal(get(plot_axes, 'ylim'), [0 1], [what ': the objectives scaled']);
  end
  close(h);

  % The image: a PNG of the size asked for, showing every front's colour.
  file = fopen(image, 'r');
  signature = fread(file, 8, 'uint8')';
  fclose(file);
  assert_equal(signature, [137 80 78 71 13 10 26 10], what);
  picture = imread(image);
  if isempty(pixels)
    pixels = [900 600];
  end
  assert_equal(size(picture), [pixels(2) pixels(1) 3], what);
  shown = unique(reshape(picture, [], 3), 'rows');
  for c = 1:rows(colours)
    assert(ismember(uint8(round(255 * colours(c, :))), shown, 'rows'), ...
           sprintf('%s: colour %s is not in the image', what, mat2str(colours(c, :))));
  end
end

% A true front beneath the fronts: a black line, or black dots in 3-D, and
% the last entry of the legend.
f1 = linspace(0, 1, 50)';
population = load(fullfile(examples, 'population.txt'));
for reference = {[f1, 1 - sqrt(f1)], [f1, 1 - f1, f1 .^ 2]}
  reference = reference{1};
  three = columns(reference) == 3;
  if three
    P = [1 2 3; 3 2 1; 2 2 2; 4 4 4];
  else
    P = population;
  end
  image = fullfile(scratch, 'reference.png');
  h = plot_fronts(P, image, 2, [], reference);
  what = sprintf('true front in %d objectives', columns(reference));
  texts = findobj(findobj(h, 'tag', 'fronts_key'), 'type', 'text');
  positions = cell2mat(property(texts, 'position'));
  [~, downwards] = sort(positions(:, 2), 'descend');
  labels = property(texts(downwards), 'string');
  assert_equal(labels{end}, 'true front', what);
  lines = findobj(findobj(h, 'tag', 'fronts'), 'type', 'line', 'color', [0 0 0]);
  assert_equal(numel(lines), 1, [what ': one black line']);
  assert_equal(get(lines, 'xdata')(:), reference(:, 1), [what ': the true front drawn']);
  assert_equal(get(lines, 'ydata')(:), reference(:, 2), [what ': the true front drawn']);
  if three
    assert_equal(get(lines, 'linestyle'), 'none', [what ': dots in 3-D']);
  end
  close(h);
  assert(ismember([0 0 0], unique(reshape(imread(image), [], 3), 'rows'), 'rows'), [what ': black in the image']);
end

% Without an output the figure is closed.
plot_fronts([1 2; 2 1], fullfile(scratch, 'closed.png'));
assert(isempty(get(0, 'children')), 'plot_fronts left a figure open');

% Four or more objectives in parallel coordinates: per front one line
% object, each row of it from objective 1 to M apart from the next by NaN, in
% the front's member order; each objective from 0 at its lowest finite value
% to 1 at its highest, -Inf at 0, Inf at 1, NaN a gap, a constant objective
% at 0.5. The first front lies on top; a true front is drawn beneath, on the
% same scale.
P = [0 4 7 1 -Inf; 2 0 7 NaN 3; 4 2 7 1 Inf; 1 1 7 0 0; 5 5 7 2 3];
scaled = [0 0.8 0.5 0.5 0; 0.4 0 0.5 NaN 1; 0.8 0.4 0.5 0.5 1; 0.2 0.2 0.5 0 0; 1 1 0.5 1 1];
[fronts, ~, nfronts] = Calvorin(P);
assert_equal(nfronts, 2, 'the parallel population');
grey = [0.72 0.72 0.72];
for reference = {[], [10 5 7 2 3]}
  reference = reference{1};
  what = sprintf('parallel coordinates, true front %s', mat2str(reference));
  expected = scaled;
  if ~isempty(reference)
    % The true front widens the scale of objective 1.
    expected(:, 1) = [0; 0.2; 0.4; 0.1; 0.5];
  end
  h = plot_fronts(P, fullfile(scratch, 'parallel.png'), 1, [], reference);
  plot_axes = findobj(h, 'tag', 'fronts');
  children = get(plot_axes, 'children');
  colours = property(children, 'color');
  front_line = children(1);
  members = fronts{1};
  assert_equal(get(front_line, 'xdata'), repmat([1:5 NaN], 1, numel(members)), [what ': x of the front''s rows']);
  y = [expected(members, :), NaN(numel(members), 1)]';
  assert_equal(get(front_line, 'ydata'), y(:)', [what ': the first front''s rows, scaled, on top']);
  rest = children(cellfun(@(c) isequal(c, grey), colours));
  y = [expected(fronts{2}, :), NaN(2, 1)]';
  assert_equal(get(rest, 'ydata'), y(:)', [what ': the later front, scaled']);
  if isempty(reference)
    assert_equal(numel(children), 2, [what ': a line object for the front and one for the rest']);
  else
    assert_equal(numel(children), 3, [what ': a line object for the front, the rest and the true front']);
    assert_equal(colours{end}, [0 0 0], [what ': the true front beneath']);
    assert_equal(get(children(end), 'ydata'), [1 1 0.5 1 1 NaN], [what ': the true front, scaled']);
  end
  close(h);
end

% Parallel coordinates of many fronts: each front's line beneath the one
% before, in the colours of the legend, and the rest beneath all.
h = plot_fronts(repmat((1:8)', 1, 6), fullfile(scratch, 'parallel.png'), 6);
colours = cell2mat(property(get(findobj(h, 'tag', 'fronts'), 'children'), 'color'));
key = findobj(findobj(h, 'tag', 'fronts_key'), 'type', 'line');
[~, downwards] = sort(cellfun(@(y) y(1), property(key, 'ydata')), 'descend');
assert_equal(colours, cell2mat(property(key(downwards), 'color')), 'parallel coordinates: the order of the fronts');
assert_equal(colours(end, :), grey, 'parallel coordinates: the later fronts beneath');
close(h);

% File names are taken literally, whatever they hold: the image lands under
% exactly that name, a PNG of the size asked for, and nothing else appears
% in its folder. Names that would run a command if a toolkit or a shell read
% them as one would create the marker file; none may.
marker = fullfile(scratch, 'marker');
setenv('CALVORIN_MARKER', marker);
names = {
  'it''s.png'                                              % gnuplot's string ends early
  'x''; system ''touch $CALVORIN_MARKER''; print ''.png'    % and runs what follows
  sprintf('x\n!touch $CALVORIN_MARKER\n.png')               % a gnuplot line of its own
  '$(touch $CALVORIN_MARKER).png'                          % what a shell runs
  '`touch $CALVORIN_MARKER`.png'                           % gnuplot's and a shell's
  '"double"; touch $CALVORIN_MARKER.png'
  sprintf('two  spaces and a\ttab.png')
  sprintf('fronts \303\251 \342\200\224 \345\211\215.png')  % UTF-8
  '-dsvg'                                                  % an option of print's
  'no extension'
  '%s %d.png'
};
function listing = folder_listing(folder)
  listing = setdiff(readdir(folder), {'.'; '..'});
end
function [width, height] = png_size(file, what)
  image = fopen(file, 'r');
  assert(image >= 0, [what ': no image']);
  header = fread(image, 24, 'uint8')';
  fclose(image);
  assert_equal(header(1:8), [137 80 78 71 13 10 26 10], [what ': not a PNG']);
  width = header(17:20) * 256 .^ (3:-1:0)';
  height = header(21:24) * 256 .^ (3:-1:0)';
end
names_folder = fullfile(scratch, 'names');
quoted_folder = fullfile(scratch, 'o''brien; $(touch $CALVORIN_MARKER)');
mkdir(names_folder);
mkdir(quoted_folder);
here = pwd;
targets = [fullfile(names_folder, names); {fullfile(quoted_folder, 'fronts.png')}];
for i = 1:numel(targets)
  [folder, name, extension] = fileparts(targets{i});
  what = sprintf('file name %s', mat2str(double([name extension])));
  plot_fronts([1 2; 2 1], targets{i}, [], [120 80]);
  assert_equal(folder_listing(folder), {[name extension]}, [what ': the folder holds it alone']);
  [width, height] = png_size(targets{i}, what);
  assert_equal([width height], [120 80], [what ': the size asked for']);
  assert(~exist(marker, 'file'), [what ': a command ran']);
  assert_equal(pwd, here, [what ': the current folder']);
  unlink(targets{i});
end
% A file of that name is replaced; a name relative to the current folder is
% written there.
cd(names_folder);
plot_fronts([1 2; 2 1], 'it''s.png', [], [100 50]);
plot_fronts([1 2; 2 1], 'it''s.png', [], [90 60]);
[width, height] = png_size(fullfile(names_folder, 'it''s.png'), 'a replaced image');
assert_equal([width height], [90 60], 'a replaced image');
assert_equal(folder_listing(names_folder), {'it''s.png'}, 'a replaced image');
cd(here);
unsetenv('CALVORIN_MARKER');

% Arguments refused before anything is drawn or written, each message
% naming the argument at fault: no figure, and no file.
refused = fullfile(scratch, 'refused.png');
for bad = {{'the population must have two or more objectives', rand(5, 1), refused}, ...
           {'COUNT must be a positive whole number', rand(5, 2), refused, 0}, ...
           {'COUNT must be a positive whole number', rand(5, 2), refused, 2.5}, ...
           {'REFERENCE must have a column for each objective', rand(5, 2), refused, [], [], rand(3, 3)}, ...
           {'REFERENCE must have a column for each objective', rand(5, 3), refused, [], [], {1}}, ...
           {'REFERENCE must have a column for each objective', rand(5, 4), refused, [], [], rand(3, 5)}, ...
           {'FILE must be a file name, a row of characters', rand(5, 2), 42}, ...
           {'FILE must be a file name, a row of characters', rand(5, 2), ''}, ...
           {'FILE must be a file name, a row of characters', rand(5, 2), ['ab.png'; 'cd.png']}, ...
           {'FILE must be a file name, a row of characters', rand(5, 2), {refused}}, ...
           {'the folder of FILE does not exist', rand(5, 2), fullfile(scratch, 'missing', 'x.png')}, ...
           {'FILE must name a file, not a folder', rand(5, 2), [scratch '/']}, ...
           {'FILE names a folder', rand(5, 2), scratch}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], 900}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], [900 600 1]}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], [0 600]}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], [900.5 600]}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], [900 NaN]}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], [900 Inf]}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], [40000 10]}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], [900 600i]}, ...
           {'PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000', rand(5, 2), refused, [], 'ab'}}
  try
    plot_fronts(bad{1}{2:end});
    error('plot_fronts accepted what it must refuse: %s', bad{1}{1});
  catch failure
    assert_equal(failure.message, ['plot_fronts: ' bad{1}{1}], 'refused arguments');
  end
  assert(isempty(get(0, 'children')), ['a refused call left a figure: ' bad{1}{1}]);
end
assert(~exist(refused, 'file'), 'a refused call wrote an image');
assert_equal(folder_listing(scratch)(~strncmp(folder_listing(scratch), 'plot_fronts_', 12)), ...
             folder_listing(scratch), 'a refused call left a file of its own');

% A toolkit that writes nothing, writes something else than a PNG, or fails:
% print stood in for by one that does so. The call fails naming FILE, an
% image already at FILE stays as it was, the current folder too, and the
% figure (even one asked for) and the file of its own are gone.
stub_folder = fullfile(scratch, 'stub');
mkdir(stub_folder);
stub = fopen(fullfile(stub_folder, 'print.m'), 'w');
fputs(stub, ["function print(varargin)\n" ...
             "  switch getenv('CALVORIN_PRINT')\n" ...
             "    case 'garbage'\n" ...
             "      out = fopen(varargin{end}, 'w'); fputs(out, 'not an image'); fclose(out);\n" ...
             "    case 'error'\n" ...
             "      error('print: the toolkit failed');\n" ...
             "  end\n" ...
             "end\n"]);
fclose(stub);
failures_folder = fullfile(scratch, 'failures');
mkdir(failures_folder);
kept = fullfile(failures_folder, 'it''s kept.png');
plot_fronts([1 2; 2 1], kept, [], [70 50]);
before = fileread(kept);
silenced_shadowing = warning('off', 'Octave:shadowed-function');
addpath(stub_folder);
for mode = {{'nothing', 'the graphics toolkit wrote no image for FILE'}, ...
            {'garbage', 'the graphics toolkit wrote no PNG image for FILE'}, ...
            {'error', 'the toolkit failed'}}
  setenv('CALVORIN_PRINT', mode{1}{1});
  what = ['a toolkit that ' mode{1}{1}];
  try
    h = plot_fronts([1 2; 2 1], kept);
    error('%s: the call succeeded', what);
  catch failure
    assert(~isempty(strfind(failure.message, mode{1}{2})), [what ': ' failure.message]);
  end
  assert(isempty(get(0, 'children')), [what ': a figure was left']);
  assert_equal(folder_listing(failures_folder), {'it''s kept.png'}, [what ': the folder''s files']);
  assert_equal(fileread(kept), before, [what ': the image already there']);
  assert_equal(pwd, here, [what ': the current folder']);
end
rmpath(stub_folder);
warning(silenced_shadowing);
unsetenv('CALVORIN_PRINT');

assert_equal(getenv('LC_ALL'), locale, 'LC_ALL after plotting');
assert_equal(cellfun(@(id) warning('query', id).state, silenced, 'UniformOutput', false), states, ...
             'warning states after plotting');
assert(isempty(lastwarn()), ['plotting warned: ' lastwarn()]);
