% The cost of one NSGA-III survival at the paper's sizes: calvorin_select(P,
% N, 'Reference', Z) beside Calvorin(P) on the same rows, and DEAP's
% selNSGA3 on them (bench/deap_nsga3.py time). P is a combined population of
% NSGA-III on DTLZ2 after 50 generations of examples/nsga3_dtlz.m (seed 1):
% its N parents and N offspring, 2N = 184, 424, 312, 552 rows at M = 3, 5,
% 8, 10. Ours and Calvorin's run in alternating batches of 100 calls, 15 of
% each, and each figure is the least batch's mean call: on a shared machine
% the least is the figure least disturbed, and alternating keeps a slow spell
% from falling on one side only. DEAP's is the median over 7 batches of the
% mean of 20 calls.
% Usage, from the source tree after the default build:
%   octave-cli bench/nsga3_calls.m <scratch folder> [<python with DEAP>]
arguments = argv();
scratch = arguments{1};
python = '/usr/bin/python3';
if numel(arguments) > 1
  python = arguments{2};
end
root = fileparts(fileparts(mfilename('fullpath')));
addpath(fullfile(root, 'toolbox'), fullfile(root, 'examples'));
addpath(fullfile(root, 'build', 'default', 'octave'));
if ~exist(scratch, 'dir')
  mkdir(scratch);
end

% The least mean call over alternating batches of each call.
function seconds = alternating(calls, batches, count)
  seconds = Inf(1, numel(calls));
  for b = 1:batches
    for j = 1:numel(calls)
      call = calls{j};
      start = tic;
      for k = 1:count
        call();
      end
      seconds(j) = min(seconds(j), toc(start) / count);
    end
  end
end

% Calvorin gives its three outputs only together.
function sort_fronts(P)
  [fronts, count, nfronts] = Calvorin(P);
end

function F = dtlz2(X, M)
  g = sum((X(:, M:end) - 0.5) .^ 2, 2);
  c = cos(X(:, 1:M - 1) * pi / 2);
  s = sin(X(:, 1:M - 1) * pi / 2);
  F = zeros(size(X, 1), M);
  for i = 1:M
    F(:, i) = (1 + g) .* prod(c(:, 1:M - i), 2);
    if i > 1
      F(:, i) = F(:, i) .* s(:, M - i + 1);
    end
  end
end

% Beside the call, where its time goes: the same call with the first
% direction alone (everything but associating with H directions) and
% calvorin_select's NSGA-II form on the same rows.
printf(['| M | rows | H | calvorin_select, Reference (us) | Calvorin (us) | ratio | DEAP selNSGA3 (us) ', ...
        '| DEAP / ours | one direction (us) | NSGA-II form (us) |\n']);
printf('|---|---|---|---|---|---|---|---|---|---|\n');
for c = {3, 12; 5, 6; 8, [3 2]; 10, [3 2]}'
  [M, p] = c{:};
  Z = calvorin_reference_points(M, p);
  [~, F, X] = nsga3_dtlz('DTLZ2', M, 50, 1, '');
  N = size(X, 1);
  rand('twister', 2);
  offspring = calvorin_mutate(calvorin_sbx(X(randperm(N), :), 0, 1, 1, 30), 0, 1, 1 / size(X, 2), 20);
  P = [F; dtlz2(offspring, M)];
  times = alternating({@() calvorin_select(P, N, 'Reference', Z), @() sort_fronts(P), ...
                       @() calvorin_select(P, N, 'Reference', Z(1, :)), @() calvorin_select(P, N)}, 15, 100);
  ours = times(1);
  sort_only = times(2);
  population = fullfile(scratch, sprintf('dtlz2_%d.txt', M));
  reference = fullfile(scratch, sprintf('reference_%d.txt', M));
  dlmwrite(population, P, 'delimiter', ' ', 'precision', '%.17g');
  dlmwrite(reference, Z, 'delimiter', ' ', 'precision', '%.17g');
  [status, text] = system(sprintf('"%s" "%s" time "%s" "%s" %d 20', python, ...
                                  fullfile(root, 'bench', 'deap_nsga3.py'), population, reference, N));
  assert(status == 0, text);
  deap = str2double(text);
  printf('| %d | %d | %d | %.1f | %.1f | %.2f | %.0f | %.0f | %.1f | %.1f |\n', M, rows(P), rows(Z), 1e6 * ours, ...
         1e6 * sort_only, ours / sort_only, 1e6 * deap, deap / ours, 1e6 * times(3), 1e6 * times(4));
end
