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
printf('### Calvorin(P) against sortrows(P) at 10^6 rows\n\n');
printf('Octave %s, median of %d runs.\n\n', OCTAVE_VERSION, runs);
ratio = calvorinTime / sortrowsTime;
if ratio <= 0.75
  verdict = 'met';
else
  verdict = 'NOT met';
end
printf(['- uniform N = %d, M = %d (%d fronts, %d comparisons): Calvorin(P) %.4f s, sortrows(P) %.4f s, ' ...
        'ratio %.2f (goal: at most 0.75, %s)\n'], N, M, frontCount, count, calvorinTime, sortrowsTime, ratio, verdict);

v = randperm(N)';
P = [v, v];
[calvorinTime, sortrowsTime, count, frontCount] = timeBoth(P, runs);
printf('- chain N = %d, M = %d (%d fronts, %d comparisons): Calvorin(P) %.4f s, sortrows(P) %.4f s, ratio %.2f\n', ...
       N, M, frontCount, count, calvorinTime, sortrowsTime, calvorinTime / sortrowsTime);
