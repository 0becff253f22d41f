% What one call of [F, c, n] = Calvorin(P) costs in Octave at the sizes
% optimisers sort, N = 100, 200 and 1000 rows of uniform values with M = 2, 3
% and 5 objectives, beside Octave's floor: a MEX-file that sorts nothing and
% returns three outputs (octave_floor.c, built here with mkoctfile), alone
% and building the same cell column of fronts that Calvorin returns. The
% gateway's share is the whole call less the floor; of that, what building
% the cell columns costs is the floor with cells less the floor alone, and
% the rest is the sort, which calvorin-bench's table of calls measures in the
% core.
%
% usage: octave --no-gui --norc octave_calls.m FOLDER [SECONDS]
%   FOLDER holds Calvorin.mex; each call is timed in batches of calls that
%   together take at least 2 ms, for about SECONDS (default 0.5) per figure,
%   the calls taking turns batch by batch; the median per call is reported.

args = argv();
if numel(args) < 1
  error('usage: octave octave_calls.m FOLDER_WITH_CALVORIN_MEX [SECONDS]');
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

% Seconds per call of each of the functions in calls, over batches of
% calls; each batch long enough for the clock.
function perCall = timeCalls(calls, seconds)
  for c = 1:numel(calls)
    calls{c}();
  end
  started = tic;
  calls{1}();
  one = max(toc(started), 1e-6);
  batch = max(1, ceil(0.002 / one));
  batches = max(15, ceil(seconds / (one * batch)));
  times = zeros(batches, numel(calls));
  for b = 1:batches
    for c = 1:numel(calls)
      call = calls{c};
      started = tic;
      for i = 1:batch
        call();
      end
      times(b, c) = toc(started) / batch;
    end
  end
  perCall = median(times, 1);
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

printf('Octave %s, median microseconds per call\n\n', OCTAVE_VERSION);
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
rmpath(build);
confirm_recursive_rmdir(false, 'local');
rmdir(build, 's');
