% CALVORIN_EXAMPLE  Sort the example population into Pareto fronts and summarise them.
%   Run it with the folder that holds the Calvorin MEX-file on the path:
%     addpath('<folder with Calvorin.mex>'); run('examples/calvorin_example.m')
%   Reads population.txt (one solution per line, one column per objective,
%   all minimised) from the folder of this script.

population = load(fullfile(fileparts(mfilename('fullpath')), 'population.txt'));
[fronts, count, nfronts] = Calvorin(population);

sizes = cellfun(@numel, fronts);
shown = min(nfronts, 5);
fprintf('Population: %d solutions, %d objectives\n', size(population, 1), size(population, 2));
fprintf('Fronts: %d\n', nfronts);
fprintf('Sizes of the first %d fronts: %s\n', shown, mat2str(sizes(1:shown)'));
fprintf('First front, its first rows in placement order: %s\n', mat2str(fronts{1}(1:min(end, 10))'));
fprintf('Dominance comparisons: %d\n', count);
