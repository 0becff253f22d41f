function varargout = plot_fronts(population, file, count, pixels, reference)
% PLOT_FRONTS  Draw the first Pareto fronts of a population.
%   PLOT_FRONTS(POPULATION, FILE) sorts POPULATION (N-by-M, M of two or
%   more, every objective minimised) with Calvorin and writes a PNG image
%   of 900 by 600 pixels to FILE that shows its first five fronts, one
%   colour per front, and the rows of the later fronts in grey, with a
%   legend beside the plot. Two objectives are drawn in the plane, each
%   front as a line; three in 3-D, as points; four or more in parallel
%   coordinates: one line per row across the objectives, each objective
%   scaled to run from 0 at its lowest value to 1 at its highest (an
%   objective whose values are all equal lies at 0.5), the first front on
%   top.
%   FILE is taken literally, whatever characters it holds; its folder must
%   exist, and a file of that name is replaced. The image is written under
%   a name of its own in that folder first, then moved to FILE.
%   PLOT_FRONTS(POPULATION, FILE, COUNT) draws the first COUNT fronts; the
%   first 20 have distinct colours.
%   PLOT_FRONTS(POPULATION, FILE, COUNT, [WIDTH HEIGHT]) draws an image of
%   WIDTH by HEIGHT pixels, each a whole number from 1 to 10000.
%   PLOT_FRONTS(POPULATION, FILE, COUNT, [WIDTH HEIGHT], REFERENCE) also
%   draws REFERENCE, points of a test problem's true Pareto front (one row
%   per point, as many columns as POPULATION), beneath the fronts: in the
%   plane as a broad black line through the points in their order, in 3-D as
%   black dots, in parallel coordinates as black lines on the population's
%   scale (the scale then spans both); the legend names it "true front". []
%   for COUNT or the size keeps its default.
%   H = PLOT_FRONTS(...) also returns the figure, hidden and left open. A
%   call that fails leaves no figure and no file of its own behind.
%
%   Example, with Calvorin on the path:
%     P = rand(200, 2);
%     plot_fronts(P, 'fronts.png')
%     f1 = linspace(0, 1, 100)';
%     plot_fronts(P, 'fronts_and_true.png', 3, [], [f1, 1 - f1])
%     plot_fronts(rand(300, 5), 'five.png')
%
%   Without a display, Octave draws through gnuplot.

if nargin < 3 || isempty(count)
    count = 5;
end
if nargin < 4 || isempty(pixels)
    pixels = [900 600];
end
if nargin < 5
    reference = [];
end
objectives = size(population, 2);
if objectives < 2
    error('plot_fronts: the population must have two or more objectives');
end
if ~isempty(reference) && (~isnumeric(reference) || size(reference, 2) ~= objectives)
    error('plot_fronts: REFERENCE must have a column for each objective');
end
if ~isnumeric(count) || ~isscalar(count) || count < 1 || count ~= fix(count)
    error('plot_fronts: COUNT must be a positive whole number');
end
file = image_file(file);
% Far larger (40000 pixels wide) gnuplot's cairo terminal fails, and Octave
% then waits for it for ever.
if ~isnumeric(pixels) || ~isreal(pixels) || numel(pixels) ~= 2 ...
        || any(~(pixels >= 1 & pixels <= 10000) | pixels ~= fix(pixels))
    error('plot_fronts: PIXELS must be [WIDTH HEIGHT], two whole numbers from 1 to 10000');
end
pixels = double(reshape(pixels, 1, 2));
[fronts, ~, nfronts] = Calvorin(population);
count = min(count, nfronts);
parallel = objectives > 3;
if parallel
    [population, reference] = scale_objectives(population, reference);
end

octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
if octave
    % Without a display gnuplot is the one toolkit that draws; its notice
    % that it is discouraged concerns interactive windows, not files.
    notice = warning('off', 'Octave:gnuplot-graphics');
    restore_notice = onCleanup(@() warning(notice));
end
figure_handle = figure('visible', 'off', 'color', 'w', 'paperunits', 'inches');
try
    gnuplot = draw_figure(figure_handle, population, fronts, nfronts, count, pixels, reference, parallel);
    write_image(figure_handle, gnuplot, file);
catch failure
    close(figure_handle);
    rethrow(failure);
end
if nargout > 0
    varargout{1} = figure_handle;
else
    close(figure_handle);
end
end

function gnuplot = draw_figure(figure_handle, population, fronts, nfronts, count, pixels, reference, parallel)
% The figure as the image shows it; true where gnuplot will print it.
objectives = size(population, 2);
octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
gnuplot = false;
% At 100 dots per inch; gnuplot's cairo terminals draw a point as a pixel,
% so for them inches and font sizes grow by 100/72 to give the same image.
scale = 1;
if octave
    if isempty(getenv('DISPLAY'))
        graphics_toolkit(figure_handle, 'gnuplot');
    end
    gnuplot = strcmp(get(figure_handle, '__graphics_toolkit__'), 'gnuplot');
    if gnuplot
        scale = 100 / 72;
    end
end
set(figure_handle, 'paperposition', [0 0 pixels / 100 * scale]);
% Text keeps its share of the image at every size.
scale = scale * min(pixels ./ [900 600]);

% The legend is drawn in axes of its own beside the plot: a toolkit's own
% legend outside the axes (gnuplot's above all) lays many entries out badly.
% In 3-D the label of the third axis stands further left.
plot_box = [0.08 0.11 0.60 0.80] + (objectives == 3) * [0.04 0 -0.04 0];
plot_axes = axes('position', plot_box, 'fontsize', 10 * scale, 'tag', 'fronts');
hold(plot_axes, 'on');
grey = [0.72 0.72 0.72];
if ~isempty(reference)
    draw_reference(plot_axes, reference, parallel);
end
rest = vertcat(fronts{count + 1:end});
if ~isempty(rest)
    % Drawn first, so that the fronts lie on top.
    draw_points(plot_axes, population(rest, :), grey, true, parallel);
end
colours = palette();
colour_of = @(k) colours(mod(k - 1, size(colours, 1)) + 1, :);
labels = cell(count, 1);
order = 1:count;
if parallel
    % The first front last, on top.
    order = count:-1:1;
end
for k = order
    members = fronts{k};
    if objectives == 2
        % Members in order of the first objective, so each front reads as a line.
        [~, along] = sort(population(members, 1));
        members = members(along);
    end
    draw_points(plot_axes, population(members, :), colour_of(k), false, parallel);
    labels{k} = sprintf('front %d (%s)', k, plural(numel(members), 'row'));
end
hold(plot_axes, 'off');
grid(plot_axes, 'on');
if parallel
    % The grid's vertical lines are the objectives' axes.
    set(plot_axes, 'xlim', [1 objectives], 'xtick', 1:objectives, 'ylim', [0 1]);
    xlabel(plot_axes, 'objective');
    ylabel(plot_axes, 'value (0: lowest, 1: highest)');
else
    xlabel(plot_axes, 'objective 1');
    ylabel(plot_axes, 'objective 2');
end
if objectives == 3
    zlabel(plot_axes, 'objective 3');
    view(plot_axes, 3);
end
solutions = plural(size(population, 1), 'solution');
if count == nfronts
    title(plot_axes, sprintf('%s of %s', plural(nfronts, 'Pareto front'), solutions));
else
    title(plot_axes, sprintf('First %d of %d Pareto fronts of %s', count, nfronts, solutions));
end

key_axes = axes('position', [0.71 0.11 0.28 0.80], 'visible', 'off', 'tag', 'fronts_key');
hold(key_axes, 'on');
entries = count + ~isempty(rest) + ~isempty(reference);
step = min(0.05, 1 / entries);
font = 9 * scale * min(1, 21 / entries);
for e = 1:entries
    y = 1 - (e - 0.5) * step;
    later = e > count;
    if later && ~isempty(reference) && e == entries
        draw_reference(key_axes, [0.01 y; 0.11 y], false);
        text(key_axes, 0.15, y, 'true front', 'fontsize', font, 'verticalalignment', 'middle');
        continue;
    end
    if later
        colour = grey;
        if count + 1 == nfronts
            label = sprintf('front %d (%s)', nfronts, plural(numel(rest), 'row'));
        else
            label = sprintf('fronts %d to %d (%s)', count + 1, nfronts, plural(numel(rest), 'row'));
        end
    else
        colour = colour_of(e);
        label = labels{e};
    end
    if parallel
        plot(key_axes, [0.01 0.11], [y y], '-', 'color', colour, 'linewidth', 1);
    else
        if objectives == 2 && ~later
            plot(key_axes, [0.01 0.11], [y y], '-', 'color', colour, 'linewidth', 1);
        end
        draw_points(key_axes, [0.06 y], colour, later, false);
    end
    text(key_axes, 0.15, y, label, 'fontsize', font, 'verticalalignment', 'middle');
end
hold(key_axes, 'off');
set(key_axes, 'xlim', [0 1], 'ylim', [0 1]);
end

function file = image_file(file)
% FILE as an absolute name, so that nothing searches for it on the path,
% once it is a name the image can take.
if isa(file, 'string') && numel(file) == 1
    file = char(file);
end
if ~ischar(file) || isempty(file) || size(file, 1) ~= 1
    error('plot_fronts: FILE must be a file name, a row of characters');
end
[folder, name, extension] = fileparts(file);
if isempty(name) && isempty(extension)
    error('plot_fronts: FILE must name a file, not a folder');
end
if isempty(folder)
    folder = pwd;
elseif ~absolute(folder)
    folder = fullfile(pwd, folder);
end
if exist(folder, 'dir') ~= 7
    error('plot_fronts: the folder of FILE does not exist');
end
file = fullfile(folder, [name extension]);
if exist(file, 'dir') == 7
    error('plot_fronts: FILE names a folder');
end
end

function yes = absolute(folder)
if ispc
    yes = ~isempty(regexp(folder, '^([A-Za-z]:)?[\\/]', 'once'));
else
    yes = folder(1) == '/';
end
end

function write_image(figure_handle, gnuplot, file)
% The toolkit writes a plain name of ours in FILE's folder, and the image is
% then moved to FILE: gnuplot reads the name as part of a command, where a
% quote or a line break would end it early (and what followed would run).
% gnuplot gets the name alone, run in that folder.
folder = fileparts(file);
[~, token] = fileparts(tempname());
plain = ['plot_fronts_' token '.png'];
temporary = fullfile(folder, plain);
remove_temporary = onCleanup(@() remove_file(temporary));
octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
if octave
    % PNG output never goes through Ghostscript.
    no_ghostscript = warning('off', 'print:nogs');
    restore_ghostscript = onCleanup(@() warning(no_ghostscript));
end
if gnuplot
    % gnuplot reads Octave's text as UTF-8 and warns in a locale whose
    % characters stop at ASCII.
    restore_locale = utf8_locale();
    here = pwd;
    cd(folder);
    return_here = onCleanup(@() cd(here));
    print(figure_handle, '-dpngcairo', plain);
    clear return_here restore_locale;
else
    print(figure_handle, '-dpng', '-r100', temporary);
end
image = fopen(temporary, 'r');
if image < 0
    error('plot_fronts: the graphics toolkit wrote no image for FILE');
end
signature = fread(image, 8, 'uint8');
fclose(image);
if ~isequal(signature(:)', [137 80 78 71 13 10 26 10])
    error('plot_fronts: the graphics toolkit wrote no PNG image for FILE');
end
if octave
    % Octave's movefile runs a shell command line; rename takes names as
    % they are, but on Windows does not replace a file.
    if ispc && exist(file, 'file') == 2
        unlink(file);
    end
    [status, message] = rename(temporary, file);
    moved = status == 0;
else
    [moved, message] = movefile(temporary, file, 'f');
end
if ~moved
    error('plot_fronts: the image could not be moved to FILE: %s', message);
end
end

function remove_file(name)
if exist(name, 'file') == 2
    if exist('OCTAVE_VERSION', 'builtin') ~= 0
        unlink(name);  % delete would take the name as a pattern
    else
        delete(name);
    end
end
end

function [population, reference] = scale_objectives(population, reference)
% Each objective from 0 at its lowest finite value to 1 at its highest, over
% the population and the reference together; -Inf at 0, Inf at 1, NaN
% left out (a gap in its row's line), all-equal values at 0.5.
values = [population; reference];
finite = values;
finite(~isfinite(finite)) = NaN;
low = min(finite, [], 1);
span = max(finite, [], 1) - low;
flat = ~(span > 0);
low(isnan(low)) = 0;
low(flat) = low(flat) - 0.5;
span(flat) = 1;
scaled = (values - repmat(low, size(values, 1), 1)) ./ repmat(span, size(values, 1), 1);
scaled = min(max(scaled, 0), 1);
scaled(isnan(values)) = NaN;
population = scaled(1:size(population, 1), :);
reference = scaled(size(population, 1) + 1:end, :);
end

function draw_points(target, points, colour, grey_dots, parallel)
% A front as the plot shows it (a line through its points in the plane,
% points in 3-D, a line per row in parallel coordinates), or the later
% fronts as small dots (thin lines in parallel coordinates).
if parallel
    [x, y] = polylines(points);
    plot(target, x, y, '-', 'color', colour, 'linewidth', 1 - 0.5 * grey_dots);
    return;
end
if grey_dots
    marker = '.';
    marker_size = 6;
else
    marker = 'o';
    marker_size = 3;
end
if size(points, 2) == 3
    plot3(target, points(:, 1), points(:, 2), points(:, 3), marker, 'color', colour, ...
          'markerfacecolor', colour, 'markersize', marker_size + 1);
elseif grey_dots
    plot(target, points(:, 1), points(:, 2), marker, 'color', colour, 'markersize', marker_size);
else
    plot(target, points(:, 1), points(:, 2), ['-' marker], 'color', colour, 'linewidth', 1, ...
         'markerfacecolor', colour, 'markersize', marker_size);
end
end

function draw_reference(target, points, parallel)
if parallel
    [x, y] = polylines(points);
    plot(target, x, y, '-', 'color', 'k', 'linewidth', 2);
elseif size(points, 2) == 3
    plot3(target, points(:, 1), points(:, 2), points(:, 3), '.', 'color', 'k', 'markersize', 4);
else
    plot(target, points(:, 1), points(:, 2), '-', 'color', 'k', 'linewidth', 3);
end
end

function [x, y] = polylines(points)
% Every row as a line through (m, value m) for m = 1 ... M, one line
% object for all of them: NaN between the rows keeps them apart.
[rows, objectives] = size(points);
x = repmat([1:objectives NaN], 1, rows);
y = reshape([points NaN(rows, 1)]', 1, []);
end

function words = plural(n, noun)
if n == 1
    words = sprintf('1 %s', noun);
else
    words = sprintf('%d %ss', n, noun);
end
end

function colours = palette()
% Twenty colours that tell apart: ten strong ones, then lighter and darker kin.
colours = [
    31 119 180; 214 39 40; 44 160 44; 255 127 14; 148 103 189
    140 86 75; 227 119 194; 23 190 207; 188 189 34; 0 0 0
    174 199 232; 255 152 150; 152 223 138; 255 187 120; 197 176 213
    57 59 121; 247 182 210; 158 218 229; 99 121 57; 132 60 57] / 255;
end

function restore = utf8_locale()
% In the C locale, LC_ALL=C.UTF-8 changes the character type alone.
saved = getenv('LC_ALL');
current = saved;
if isempty(current)
    current = getenv('LC_CTYPE');
end
if isempty(current)
    current = getenv('LANG');
end
restore = [];
if isempty(current) || strcmp(current, 'C') || strcmp(current, 'POSIX')
    setenv('LC_ALL', 'C.UTF-8');
    restore = onCleanup(@() restore_variable('LC_ALL', saved));
end
end

function restore_variable(name, value)
if isempty(value)
    unsetenv(name);
else
    setenv(name, value);
end
end

% Tests that Octave's test command runs (test plot_fronts): the refusals,
% which draw nothing; MATLAB reads them as comments.
%!error <two or more objectives> plot_fronts(rand(5, 1), 'fronts.png')
%!error <COUNT must be a positive whole number> plot_fronts(rand(5, 2), 'fronts.png', 0)
%!error <FILE must be a file name> plot_fronts(rand(5, 2), 42)
%!error <PIXELS must be \[WIDTH HEIGHT\]> plot_fronts(rand(5, 2), 'fronts.png', [], [900 0])
