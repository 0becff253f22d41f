% Times the whole Calvorin(P) call against Octave's own sortrows(P) on the
% same uniform random matrix, N = 10^6 rows, M = 2 objectives.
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

N = 1e6;
M = 2;
rand('state', 20240601);
P = rand(N, M);

% The first call loads the MEX file; neither warm-up is timed.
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
printf('Octave %s, uniform N = %d, M = %d, median of %d runs\n', OCTAVE_VERSION, N, M, runs);
printf('Calvorin(P): %.4f s (%d fronts, %d comparisons)\n', calvorinTime, frontCount, count);
printf('sortrows(P): %.4f s\n', sortrowsTime);
ratio = calvorinTime / sortrowsTime;
if ratio <= 1.5
  verdict = 'met';
else
  verdict = 'NOT met';
end
printf('Calvorin / sortrows: %.2f (goal: at most 1.5, %s)\n', ratio, verdict);
