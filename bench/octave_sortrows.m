% Times the whole Calvorin(P) call against Octave's own sortrows(P) on the
% same matrix, N = 10^6 rows and M = 2 objectives: first uniform random
% values (the goal: Calvorin at most 0.75 times sortrows), then a chain of
% 10^6 fronts, rows (v, v) for v = 1 ... N shuffled, where the gateway builds
% one cell per row.
%
% usage: octave --no-gui --norc octave_sortrows.m FOLDER [RUNS]
%   FOLDER holds Calvorin.mex; RUNS timed runs of each (default 7), median
%   reported. The two calls alternate so that both see the same machine.

args = argv();
if numel(args) < 1
  error('usage: octave octave_sortrows.m FOLDER_WITH_CALVORIN_MEX [RUNS]');
end
addpath(args{1});
runs = 7;
if numel(args) >= 2
  runs = str2double(args{2});
end

% Median times of Calvorin(P) and sortrows(P), after one untimed call of
% each (the first call loads the MEX file).
function [calvorinTime, sortrowsTime, count, frontCount] = timeBoth(P, runs)
  [fronts, count, frontCount] = Calvorin(P);
  sorted = sortrows(P);
  clear fronts sorted;
  calvorinTimes = zeros(runs, 1);
  sortrowsTimes = zeros(runs, 1);
  for i = 1:runs
    started = tic;
    [fronts, count, frontCount] = Calvorin(P);
    calvorinTimes(i) = toc(started);
    clear fronts;
    started = tic;
    sorted = sortrows(P);
    sortrowsTimes(i) = toc(started);
    clear sorted;
  end
  calvorinTime = median(calvorinTimes);
  sortrowsTime = median(sortrowsTimes);
end

N = 1e6;
M = 2;
rand('state', 20240601);
P = rand(N, M);
[calvorinTime, sortrowsTime, count, frontCount] = timeBoth(P, runs);
printf('Octave %s, uniform N = %d, M = %d, median of %d runs\n', OCTAVE_VERSION, N, M, runs);
printf('Calvorin(P): %.4f s (%d fronts, %d comparisons)\n', calvorinTime, frontCount, count);
printf('sortrows(P): %.4f s\n', sortrowsTime);
ratio = calvorinTime / sortrowsTime;
if ratio <= 0.75
  verdict = 'met';
else
  verdict = 'NOT met';
end
printf('Calvorin / sortrows: %.2f (goal: at most 0.75, %s)\n', ratio, verdict);

v = randperm(N)';
P = [v, v];
[calvorinTime, sortrowsTime, count, frontCount] = timeBoth(P, runs);
printf('\nchain N = %d, M = %d (%d fronts, %d comparisons), median of %d runs\n', N, M, frontCount, count, runs);
printf('Calvorin(P): %.4f s\n', calvorinTime);
printf('sortrows(P): %.4f s\n', sortrowsTime);
printf('Calvorin / sortrows: %.2f\n', calvorinTime / sortrowsTime);
