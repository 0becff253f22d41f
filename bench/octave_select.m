% Times [chosen, rank, d] = calvorin_select(P, n), the survivors with every
% row's rank and crowding distance, against the whole [F, c, n] =
% Calvorin(P) call on the same matrix, N = 10^5 rows and M = 3 objectives,
% n = N / 2: uniform random values, and a chain of N fronts, rows (v, v, v)
% for v = 1 ... N shuffled (the goal for both: at most 1.5 times
% Calvorin(P)). On the same rows, the constrained form,
% calvorin_select(P, n, 'Violation', V), against the unconstrained one (the
% goal: at most 1.2 times), with two constraints: V = rand(N, 2) - 0.7,
% about half the rows infeasible, nearly every one with a violation of its
% own and so a front of its own; and V = -rand(N, 2), every row feasible,
% which leaves the same sort to do and shows what the constraints cost.
% 1.1.0's calvorin_select.m is timed beside them. Then
% calvorin_crowding on that chain against one front of N rows, (v, -v, 0)
% shuffled: the work grows with the rows, not with the fronts.
%
% usage: octave --no-gui --norc octave_select.m MEX_FOLDER REFERENCE [RUNS]
%   MEX_FOLDER holds Calvorin.mex and the selection's MEX-files, REFERENCE
%   1.1.0's .m functions as the tests keep them (reference_select.m); RUNS
%   timed runs of each (default 7), median reported, the calls alternating
%   so that all see the same machine.

args = argv();
if numel(args) < 2
  error('usage: octave octave_select.m MEX_FOLDER REFERENCE [RUNS]');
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

function [fronts, count, frontCount] = sortCall(P)
  [fronts, count, frontCount] = Calvorin(P);
end

function [chosen, rank, d] = selectCall(P, n, varargin)
  [chosen, rank, d] = calvorin_select(P, n, varargin{:});
end

function [chosen, rank, d] = oldSelectCall(P, n)
  [chosen, rank, d] = reference_select(P, n);
end

function text = verdict(ratio, goal)
  if ratio <= goal
    text = sprintf('goal: at most %g, met', goal);
  else
    text = sprintf('goal: at most %g, NOT met', goal);
  end
end

N = 1e5;
M = 3;
n = N / 2;
rand('state', 20240601);
v = randperm(N)';
workloads = {'uniform', rand(N, M); 'chain', [v, v, v]};
V = rand(N, 2) - 0.7;
feasible = -rand(N, 2);
printf('### calvorin_select at 10^5 rows\n\n');
printf('Octave %s, N = %d, M = %d, n = N / 2, median of %d runs; %d of the rows infeasible under V.\n\n', ...
       OCTAVE_VERSION, N, M, runs, sum(any(V > 0, 2)));
printf(['| workload | fronts | Calvorin(P) s | select s | select ÷ Calvorin | constrained s | ' ...
        'fronts constrained | constrained ÷ select | all feasible s | all feasible ÷ select | ' ...
        '1.1.0 select s | 1.1.0 ÷ Calvorin |\n']);
printf('|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n');
verdicts = {};
for w = 1:rows(workloads)
  [name, P] = workloads{w, :};
  [~, ~, frontCount] = Calvorin(P);
  [~, rank, ~] = calvorin_select(P, n, 'Violation', V);
  times = timeAll({@() sortCall(P), @() selectCall(P, n), @() selectCall(P, n, 'Violation', V), ...
                   @() selectCall(P, n, 'Violation', feasible), @() oldSelectCall(P, n)}, runs);
  ratios = [times(2) / times(1), times(3:4) / times(2)];
  printf('| %s | %d | %.4f | %.4f | %.2f | %.4f | %d | %.2f | %.4f | %.2f | %.4f | %.2f |\n', name, frontCount, ...
         times(1), times(2), ratios(1), times(3), max(rank), ratios(2), times(4), ratios(3), times(5), ...
         times(5) / times(1));
  verdicts{end + 1} = sprintf(['- %s: select ÷ Calvorin %.2f (%s); constrained ÷ select %.2f (%s), ' ...
                               'all feasible %.2f (%s)'], name, ratios(1), verdict(ratios(1), 1.5), ...
                              ratios(2), verdict(ratios(2), 1.2), ratios(3), verdict(ratios(3), 1.2));
end
printf('\n');
printf('%s\n', verdicts{:});

chain = [v, v, v];
single = [v, -v, zeros(N, 1)];
[chainFronts, ~, ~] = Calvorin(chain);
[singleFronts, ~, ~] = Calvorin(single);
times = timeAll({@() calvorin_crowding(chain, chainFronts), @() calvorin_crowding(single, singleFronts)}, runs);
printf('- calvorin_crowding: chain of %d fronts %.4f s, one front of %d rows %.4f s, ratio %.2f\n', ...
       numel(chainFronts), times(1), numel(singleFronts{1}), times(2), times(1) / times(2));
