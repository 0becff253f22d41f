% Calls that run out of memory leave nothing behind: run under an address
% space limit (prlimit --as), so that sorting a chain of 2e6 rows fails
% while building its result. Octave frees what such a call took from it; the
% core takes all its memory from Octave, so the repeated failures must neither
% raise resident memory step after step nor use up the room that a smaller
% sort needs afterwards.
% Usage: prlimit --as=700000000 octave-cli memory_test.m <folder holding Calvorin.mex>
addpath(argv(){1});
addpath(fileparts(mfilename('fullpath')));

P = repmat((1:2e6)', 1, 2);
resident = zeros(1, 6);
for i = 1:numel(resident)
  try
    [fronts, count, nfronts] = Calvorin(P);
    error('the sort of %d rows fitted under the limit: the test shows nothing', rows(P));
  catch failure
    assert(isempty(strfind(failure.message, 'fitted under the limit')), failure.message);
  end
  status = fileread('/proc/self/status');
  resident(i) = str2double(regexp(status, 'VmRSS:\s*(\d+)', 'tokens', 'once'){1}) / 1024;
end
printf('resident MB after each failing call: %s\n', mat2str(round(resident)));
% The allocator may keep what a call freed, once; a leak shows at every call.
rises = sum(diff(resident(2:end)) > 20);
assert(rises <= 1, sprintf('resident memory rose by over 20 MB at %d of the calls after the first failure', rises));

% A sort that needs most of what the limit leaves must still fit.
Q = repmat((1:6e5)', 1, 2);
[fronts, count, nfronts] = Calvorin(Q);
assert_equal(nfronts, rows(Q), 'fronts of the smaller chain');
assert_equal(fronts{end}, rows(Q), 'last front of the smaller chain');
