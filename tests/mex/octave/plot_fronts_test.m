% toolbox/plot_fronts.m: the PNG image it writes and the figure it draws:
% the title, a legend beside the plot with one entry per drawn front and one
% for the later fronts, distinct colours for up to twenty fronts, 3-D for
% three objectives. It leaves no figure open, and the session's warnings and
% locale as they were.
% Usage: octave-cli plot_fronts_test.m <folder holding Calvorin.mex> <toolbox folder> <examples folder>
%        <scratch folder>
[folder, toolbox, examples, scratch] = argv(){1:4};
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(folder);
addpath(fileparts(mfilename('fullpath')));
if ~exist(scratch, 'dir')
  mkdir(scratch);
end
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

for bad = {{rand(5, 4), 'the population must have two or three objectives'}, ...
           {rand(5, 1), 'the population must have two or three objectives'}, ...
           {rand(5, 2), 'COUNT must be a positive whole number', 0}, ...
           {rand(5, 2), 'COUNT must be a positive whole number', 2.5}, ...
           {rand(5, 2), 'REFERENCE must have a column for each objective', [], [], rand(3, 3)}, ...
           {rand(5, 3), 'REFERENCE must have a column for each objective', [], [], {1}}}
  call = [bad{1}(1), {fullfile(scratch, 'refused.png')}, bad{1}(3:end)];
  try
    plot_fronts(call{:});
    error('plot_fronts accepted what it must refuse: %s', bad{1}{2});
  catch failure
    assert_equal(failure.message, ['plot_fronts: ' bad{1}{2}], 'refused arguments');
  end
end
assert(~exist(fullfile(scratch, 'refused.png'), 'file'), 'a refused call wrote an image');

assert_equal(getenv('LC_ALL'), locale, 'LC_ALL after plotting');
assert_equal(cellfun(@(id) warning('query', id).state, silenced, 'UniformOutput', false), states, ...
             'warning states after plotting');
assert(isempty(lastwarn()), ['plotting warned: ' lastwarn()]);
