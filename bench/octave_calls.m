% What one call costs in Octave at the sizes optimisers sort, each beside
% what it is held against.
%
% First, [F, c, n] = Calvorin(P) on uniform N = 100, 200 and 1000 rows with
% M = 2, 3 and 5 objectives, beside Octave's floor: a MEX-file that sorts
% nothing and returns three outputs (octave_floor.c, built here with
% mkoctfile), alone and building the same cell column of fronts that
% Calvorin returns. The gateway's share is the whole call less the floor; of
% that, what building the cell columns costs is the floor with cells less
% the floor alone, and the rest is the sort, which calvorin-bench's table of
% calls measures in the core.
%
% Then, given the other folders, the steps after the sort at N = 100, 200,
% 500, 1000 and 2000 uniform rows with M = 2, 3, 5 and 10, and on the
% populations NSGA-II sorted (calvorin-bench's, made by nsga2_populations.py
% when missing): [chosen, rank, d] = calvorin_select(P, N / 2) against the
% whole [F, c, n] = Calvorin(P) call (goal: at most 1.5 times),
% calvorin_ranks(F) against the floor reading the same cells (goal: at most
% that), 1.1.0's .m functions beside them, and the peers on the same rows,
% each in a process of its own: DEAP's selNSGA2(pop, N / 2, nd='log') and
% pagmo's select_best_N_mo (goal: ours faster than both).
%
% usage: octave --no-gui --norc octave_calls.m MEX_FOLDER [SECONDS [REFERENCE
%          POPULATIONS PYTHON PAGMO_PEER]]
%   MEX_FOLDER holds Calvorin.mex and the selection's MEX-files; each call is
%   timed in batches of calls that together take at least 2 ms, for about
%   SECONDS (default 0.5) for the slowest of a size, the calls taking turns
%   batch by batch in a random order; the median per call is reported.
%   REFERENCE holds 1.1.0's .m functions as the tests keep them
%   (reference_select.m, reference_ranks.m), POPULATIONS NSGA-II's
%   populations, PYTHON an interpreter with DEAP (for deap_peer.py) and
%   PAGMO_PEER calvorin-bench-pagmo; "-" leaves that peer out.

args = argv();
if numel(args) ~= 1 && numel(args) ~= 2 && numel(args) ~= 6
  error('usage: octave octave_calls.m MEX_FOLDER [SECONDS [REFERENCE POPULATIONS PYTHON PAGMO_PEER]]');
end
addpath(args{1});
seconds = 0.5;
if numel(args) >= 2
  seconds = str2double(args{2});
end

here = fileparts(mfilename('fullpath'));
build = tempname();
mkdir(build);
[status, output] = system(sprintf('mkoctfile --mex -o %s %s', ...
  fullfile(build, 'floor_call.mex'), fullfile(here, 'octave_floor.c')));
if status ~= 0
  error('mkoctfile failed: %s', output);
end
addpath(build);

% Seconds per call of each of the functions in calls: batches of calls, each
% batch at least 2 ms long, the calls taking turns in a fresh random order
% every round (a call can run faster or slower after one call than after
% another); enough rounds for the slowest call to take about SECONDS.
function perCall = timeCalls(calls, seconds)
  one = zeros(1, numel(calls));
  for c = 1:numel(calls)
    calls{c}();
    started = tic;
    calls{c}();
    one(c) = max(toc(started), 1e-7);
  end
  batch = max(1, ceil(0.002 ./ one));
  rounds = max(15, ceil(seconds / max(one .* batch)));
  samples = zeros(rounds, numel(calls));
  for r = 1:rounds
    for c = randperm(numel(calls))
      call = calls{c};
      started = tic;
      for i = 1:batch(c)
        call();
      end
      samples(r, c) = toc(started) / batch(c);
    end
  end
  perCall = median(samples, 1);
end

function [F, c, n] = calvorinCall(P)
  [F, c, n] = Calvorin(P);
end

function [F, c, n] = floorCall(P, sizes)
  if nargin < 2
    [F, c, n] = floor_call(P);
  else
    [F, c, n] = floor_call(P, sizes);
  end
end

% The whole calls as an optimiser makes them: the survivors with the rank
% and distance its tournament needs.
function [chosen, rank, d] = selectCall(P, n)
  [chosen, rank, d] = calvorin_select(P, n);
end
function [chosen, rank, d] = oldSelectCall(P, n)
  [chosen, rank, d] = reference_select(P, n);
end
function rank = ranksCall(F)
  rank = calvorin_ranks(F);
end
function rank = oldRanksCall(F)
  rank = reference_ranks(F);
end
function column = readCall(F)
  column = floor_call(F);
end

% The peer's median per call, or NaN when it was left out or failed.
function t = peerCall(command)
  t = NaN;
  if isempty(command)
    return;
  end
  [status, output] = system(command);
  found = regexp(output, '(?:^|\n)seconds=([^\n]*)', 'tokens', 'once');
  if status ~= 0 || isempty(found)
    fprintf(stderr, 'peer failed (%s): %s\n', command, output);
    return;
  end
  t = median(sscanf(found{1}, '%f'));
end

function text = micro(seconds)
  if isnan(seconds)
    text = 'not run';
  elseif seconds < 1e-4
    text = sprintf('%.1f', 1e6 * seconds);
  else
    text = sprintf('%.0f', 1e6 * seconds);
  end
end

function text = ratioText(ratio)
  if isnan(ratio)
    text = '';
  else
    text = sprintf('%.3g', ratio);
  end
end

% How many populations meet a goal, and the worst of them.
function verdict(what, values, goal, cases)
  ran = ~isnan(values);
  [worst, at] = max(values);
  printf('- %s: %d of %d populations (worst %.3g, %s M = %d N = %d)\n', what, sum(values(ran) <= goal), ...
    sum(ran), worst, cases{at, 1}, columns(cases{at, 2}), rows(cases{at, 2}));
end

printf('### Calvorin(P) and Octave''s floor\n\n');
printf('Octave %s, median µs per call.\n\n', OCTAVE_VERSION);
printf('| M | N | fronts | Calvorin(P) | floor | floor with cells | call above floor | cells above floor |\n');
printf('|--:|--:|--:|--:|--:|--:|--:|--:|\n');
rand('state', 20240601);
for M = [2, 3, 5]
  for N = [100, 200, 1000]
    P = rand(N, M);
    [F, c, n] = Calvorin(P);
    sizes = cellfun(@numel, F);
    t = timeCalls({@() calvorinCall(P), @() floorCall(P), @() floorCall(P, sizes)}, seconds);
    printf('| %d | %d | %d | %.1f | %.1f | %.1f | %.1f | %.1f |\n', M, N, n, 1e6 * t(1), 1e6 * t(2), ...
      1e6 * t(3), 1e6 * (t(1) - t(2)), 1e6 * (t(3) - t(2)));
  end
end

if numel(args) == 6
  [reference, populations, python, pagmo] = args{3:6};
  addpath(reference);

  % The populations: uniform rows of every size, then NSGA-II's.
  rand('state', 20240601);
  cases = {};
  for M = [2, 3, 5, 10]
    for N = [100, 200, 500, 1000, 2000]
      cases(end + 1, :) = {'uniform', rand(N, M)};
    end
  end
  runs = {'zdt1', 2; 'dtlz2', 3; 'dtlz2', 5; 'dtlz2', 10};
  generations = [1, 10, 50, 100, 250];
  saved = @(problem, M, g) fullfile(populations, sprintf('%s_m%d_gen%d.txt', problem, M, g));
  if ~exist(saved('dtlz2', 10, 250), 'file')
    if strcmp(python, '-')
      error('NSGA-II''s populations are not in %s, and no Python with DEAP was given to make them', populations);
    end
    system(sprintf('"%s" "%s" "%s"', python, fullfile(here, 'nsga2_populations.py'), populations));
  end
  for r = 1:rows(runs)
    [problem, M] = runs{r, :};
    for g = generations
      cases(end + 1, :) = {sprintf('NSGA-II on %s, generation %d', upper(problem), g), load(saved(problem, M, g))};
    end
  end

  workload = fullfile(build, 'workload.bin');
  printf('\n### The steps after the sort, call by call\n\n');
  printf(['Octave %s, median µs per call, on the same rows for every column. select is [chosen, rank, d] = ' ...
          'calvorin_select(P, N / 2), Calvorin is [F, c, n] = Calvorin(P), ranks is calvorin_ranks(F), the floor ' ...
          'reads the cells of F and writes one value per row (octave_floor.c); 1.1.0 is the .m functions of ' ...
          'that release; DEAP is selNSGA2(pop, N / 2, nd=''log''), pagmo select_best_N_mo(points, N / 2), ' ...
          'each timed in its own process in batches of at least 2 ms.\n\n'], OCTAVE_VERSION);
  printf(['| population | M | N | fronts | Calvorin | select | select ÷ Calvorin | 1.1.0 select | ' ...
          '1.1.0 select ÷ Calvorin | ranks | floor reading the cells | ranks ÷ floor | 1.1.0 ranks | DEAP | ' ...
          'pagmo | select ÷ DEAP | select ÷ pagmo |\n']);
  printf('|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n');
  ratios = zeros(rows(cases), 4);  % select ÷ Calvorin, ranks ÷ floor, select ÷ DEAP, select ÷ pagmo
  for k = 1:rows(cases)
    [name, P] = cases{k, :};
    n = floor(rows(P) / 2);
    [F, ~, ~] = Calvorin(P);
    t = timeCalls({@() calvorinCall(P), @() selectCall(P, n), @() oldSelectCall(P, n), @() ranksCall(F), ...
                   @() oldRanksCall(F), @() readCall(F)}, seconds);
    out = fopen(workload, 'w');
    fwrite(out, size(P), 'int64');
    fwrite(out, P', 'double');
    fclose(out);
    deap_command = '';
    if ~strcmp(python, '-')
      deap_command = sprintf('"%s" "%s" "%s" --select %d --runs 15', python, fullfile(here, 'deap_peer.py'), ...
                             workload, n);
    end
    pagmo_command = '';
    if ~strcmp(pagmo, '-')
      pagmo_command = sprintf('"%s" "%s" --select %d --runs 15', pagmo, workload, n);
    end
    peers = [peerCall(deap_command), peerCall(pagmo_command)];
    ratios(k, :) = [t(2) / t(1), t(4) / t(6), t(2) ./ peers];
    printf('| %s | %d | %d | %d | %s | %s | %.3g | %s | %.3g | %s | %s | %.3g | %s | %s | %s | %s | %s |\n', ...
      name, columns(P), rows(P), numel(F), micro(t(1)), micro(t(2)), ratios(k, 1), micro(t(3)), t(3) / t(1), ...
      micro(t(4)), micro(t(6)), ratios(k, 2), micro(t(5)), micro(peers(1)), micro(peers(2)), ...
      ratioText(ratios(k, 3)), ratioText(ratios(k, 4)));
    fflush(stdout);
  end

  printf('\nAgainst the goals:\n\n');
  verdict('select at most 1.5 times Calvorin', ratios(:, 1), 1.5, cases);
  verdict('ranks at most the floor reading the cells', ratios(:, 2), 1, cases);
  verdict('select faster than DEAP''s selNSGA2', ratios(:, 3), 1, cases);
  verdict('select faster than pagmo''s select_best_N_mo', ratios(:, 4), 1, cases);
end

rmpath(build);
confirm_recursive_rmdir(false, 'local');
rmdir(build, 's');
