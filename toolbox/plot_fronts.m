function varargout = plot_fronts(population, file, count, pixels, reference)
% PLOT_FRONTS  Draw the first Pareto fronts of a population of two or three objectives.
%   PLOT_FRONTS(POPULATION, FILE) sorts POPULATION (N-by-2 or N-by-3, every
%   objective minimised) with Calvorin and writes a PNG image of 900 by 600
%   pixels to FILE that shows its first five fronts, one colour per front,
%   and the rows of the later fronts in grey, with a legend beside the plot.
%   Two objectives are drawn in the plane, each front as a line; three in
%   3-D, as points.
%   PLOT_FRONTS(POPULATION, FILE, COUNT) draws the first COUNT fronts; the
%   first 20 have distinct colours.
%   PLOT_FRONTS(POPULATION, FILE, COUNT, [WIDTH HEIGHT]) draws an image of
%   WIDTH by HEIGHT pixels.
%   PLOT_FRONTS(POPULATION, FILE, COUNT, [WIDTH HEIGHT], REFERENCE) also
%   draws REFERENCE, points of a test problem's true Pareto front (one row
%   per point, as many columns as POPULATION), beneath the fronts: in the
%   plane as a broad black line through the points in their order, in 3-D as
%   black dots; the legend names it "true front". [] for COUNT or the size
%   keeps its default.
%   H = PLOT_FRONTS(...) also returns the figure, hidden and left open.
%
%   Example, with Calvorin on the path:
%     P = rand(200, 2);
%     plot_fronts(P, 'fronts.png')
%     f1 = linspace(0, 1, 100)';
%     plot_fronts(P, 'fronts_and_true.png', 3, [], [f1, 1 - f1])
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
if objectives ~= 2 && objectives ~= 3
    error('plot_fronts: the population must have two or three objectives');
end
if ~isempty(reference) && (~isnumeric(reference) || size(reference, 2) ~= objectives)
    error('plot_fronts: REFERENCE must have a column for each objective');
end
if ~isnumeric(count) || ~isscalar(count) || count < 1 || count ~= fix(count)
    error('plot_fronts: COUNT must be a positive whole number');
end
[fronts, ~, nfronts] = Calvorin(population);
count = min(count, nfronts);

octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
if octave
    % Without a display gnuplot is the one toolkit that draws; its notice
    % that it is discouraged concerns interactive windows, not files.
    notice = warning('off', 'Octave:gnuplot-graphics');
    restore_notice = onCleanup(@() warning(notice));
end
figure_handle = figure('visible', 'off', 'color', 'w', 'paperunits', 'inches');
if nargout == 0
    close_figure = onCleanup(@() close(figure_handle));
end
% At 100 dots per inch; gnuplot's cairo terminals draw a point as a pixel,
% so for them inches and font sizes grow by 100/72 to give the same image.
options = {'-dpng', '-r100'};
scale = 1;
if octave
    if isempty(getenv('DISPLAY'))
        graphics_toolkit(figure_handle, 'gnuplot');
    end
    if strcmp(get(figure_handle, '__graphics_toolkit__'), 'gnuplot')
        options = {'-dpngcairo'};
        scale = 100 / 72;
        % gnuplot reads Octave's text as UTF-8 and warns in a locale whose
        % characters stop at ASCII.
        restore_locale = utf8_locale();
    end
    % PNG output never goes through Ghostscript.
    no_ghostscript = warning('off', 'print:nogs');
    restore_ghostscript = onCleanup(@() warning(no_ghostscript));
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
    draw_reference(plot_axes, reference);
end
rest = vertcat(fronts{count + 1:end});
if ~isempty(rest)
    % Drawn first, so that the fronts lie on top.
    draw_points(plot_axes, population(rest, :), grey, true);
end
colours = palette();
colour_of = @(k) colours(mod(k - 1, size(colours, 1)) + 1, :);
labels = cell(count, 1);
for k = 1:count
    members = fronts{k};
    if objectives == 2
        % Members in order of the first objective, so each front reads as a line.
        [~, along] = sort(population(members, 1));
        members = members(along);
    end
    draw_points(plot_axes, population(members, :), colour_of(k), false);
    labels{k} = sprintf('front %d (%s)', k, plural(numel(members), 'row'));
end
hold(plot_axes, 'off');
grid(plot_axes, 'on');
xlabel(plot_axes, 'objective 1');
ylabel(plot_axes, 'objective 2');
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
        draw_reference(key_axes, [0.01 y; 0.11 y]);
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
    if objectives == 2 && ~later
        plot(key_axes, [0.01 0.11], [y y], '-', 'color', colour, 'linewidth', 1);
    end
    draw_points(key_axes, [0.06 y], colour, later);
    text(key_axes, 0.15, y, label, 'fontsize', font, 'verticalalignment', 'middle');
end
hold(key_axes, 'off');
set(key_axes, 'xlim', [0 1], 'ylim', [0 1]);
print(figure_handle, options{:}, file);
if nargout > 0
    varargout{1} = figure_handle;
end
end

function draw_points(target, points, colour, grey_dots)
% A front as the plot shows it (a line through its points in the plane,
% points in 3-D), or the later fronts as small dots.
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

function draw_reference(target, points)
if size(points, 2) == 3
    plot3(target, points(:, 1), points(:, 2), points(:, 3), '.', 'color', 'k', 'markersize', 4);
else
    plot(target, points(:, 1), points(:, 2), '-', 'color', 'k', 'linewidth', 3);
end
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
