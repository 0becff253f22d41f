% Times calvorin_select(P, n), the survivors with every row's rank and
% crowding distance, against Calvorin(P) alone on the same matrix, N = 10^5
% rows and M = 3 objectives, n = N / 2: uniform random values, and a chain
% of N fronts, rows (v, v, v) for v = 1 ... N shuffled (the goal for both:
% at most three times Calvorin(P)). Then calvorin_crowding on that chain
% against one front of N rows, (v, -v, 0) shuffled: the work grows with
% the rows, not with the fronts.
%
% usage: octave --no-gui --norc octave_select.m MEX_FOLDER TOOLBOX_FOLDER [RUNS]
%   MEX_FOLDER holds Calvorin.mex, TOOLBOX_FOLDER calvorin_select.m and its
%   kin; RUNS timed runs of each (default 7), median reported, the calls
%   alternating so that both see the same machine.

args = argv();
if numel(args) < 2
  error('usage: octave octave_select.m MEX_FOLDER TOOLBOX_FOLDER [RUNS]');
end
addpath(args{1});
addpath(args{2});
runs = 7;
if numel(args) >= 3
  runs = str2double(args{3});
end

% Median times of each call, after one untimed call of each.
function times = timeAll(calls, runs)
  for c = 1:numel(calls)
    calls{c}();
  end
  samples = zeros(runs, numel(calls));
  for i = 1:runs
    for c = 1:numel(calls)
      started = tic;
      calls{c}();
      samples(i, c) = toc(started);
    end
  end
  times = median(samples, 1);
end

function [fronts, count, frontCount] = sortOnly(P)
  [fronts, count, frontCount] = Calvorin(P);
end

N = 1e5;
M = 3;
rand('state', 20240601);
v = randperm(N)';
workloads = {'uniform', rand(N, M); 'chain', [v, v, v]};
printf('Octave %s, N = %d, M = %d, n = N / 2, median of %d runs\n', OCTAVE_VERSION, N, M, runs);
for w = 1:rows(workloads)
  [name, P] = workloads{w, :};
  [~, ~, frontCount] = Calvorin(P);
  times = timeAll({@() sortOnly(P), @() calvorin_select(P, N / 2)}, runs);
  ratio = times(2) / times(1);
  if ratio <= 3
    verdict = 'met';
  else
    verdict = 'NOT met';
  end
  printf('%s (%d fronts): Calvorin(P) %.4f s, calvorin_select(P, n) %.4f s, ratio %.2f (goal: at most 3, %s)\n', ...
         name, frontCount, times(1), times(2), ratio, verdict);
end

chain = [v, v, v];
single = [v, -v, zeros(N, 1)];
[chainFronts, ~, ~] = Calvorin(chain);
[singleFronts, ~, ~] = Calvorin(single);
times = timeAll({@() calvorin_crowding(chain, chainFronts), @() calvorin_crowding(single, singleFronts)}, runs);
printf('calvorin_crowding: chain of %d fronts %.4f s, one front of %d rows %.4f s, ratio %.2f\n', ...
       numel(chainFronts), times(1), numel(singleFronts{1}), times(2), times(1) / times(2));
