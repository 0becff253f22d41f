function plot_fronts(population, file, count)
% PLOT_FRONTS  Draw the first Pareto fronts of a two-objective population.
%   PLOT_FRONTS(POPULATION, FILE) sorts POPULATION (N-by-2, both objectives
%   minimised) with Calvorin and writes a PNG image to FILE that shows its
%   first five fronts, one colour per front, the rest in grey.
%   PLOT_FRONTS(POPULATION, FILE, COUNT) draws the first COUNT fronts.
%
%   Example, from the folder of this file with Calvorin on the path:
%     plot_fronts(load('population.txt'), 'fronts.png')
%
%   Without a display, Octave draws through gnuplot.

if nargin < 3
    count = 5;
end
if size(population, 2) ~= 2
    error('plot_fronts: the population must have two objectives');
end
[fronts, ~, nfronts] = Calvorin(population);
count = min(count, nfronts);

octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
options = {'-dpng', '-r100'};
if octave && isempty(getenv('DISPLAY'))
    graphics_toolkit('gnuplot');
    options = {'-dpngcairo', '-S800,600'};
end

figure_handle = figure('visible', 'off', 'paperunits', 'inches', 'paperposition', [0 0 8 6]);
hold on;
rest = vertcat(fronts{count + 1:end});
if ~isempty(rest)
    plot(population(rest, 1), population(rest, 2), '.', 'color', [0.75 0.75 0.75]);
end
colours = lines(count);
labels = cell(count, 1);
for k = 1:count
    % Members in order of the first objective, so each front reads as a line.
    members = fronts{k};
    [~, along] = sort(population(members, 1));
    members = members(along);
    plot(population(members, 1), population(members, 2), '-o', 'color', colours(k, :), ...
         'markerfacecolor', colours(k, :), 'markersize', 4);
    labels{k} = sprintf('front %d (%d)', k, numel(members));
end
hold off;
grid on;
set(gca, 'fontsize', 10);
xlabel('objective 1');
ylabel('objective 2');
title(sprintf('First %d of %d Pareto fronts, %d solutions', count, nfronts, size(population, 1)));
handles = get(gca, 'children');
% Children come newest first; the legend names the fronts, not the rest.
legend(flipud(handles(1:count)), labels, 'location', 'northeast');
print(figure_handle, options{:}, file);
close(figure_handle);
end
