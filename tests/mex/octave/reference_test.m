% Random populations without NaN against an independent Octave implementation
% of the sort (fronts, member order and count, exactly: ties keep row order in
% both) and against the definition of the fronts.
% Usage: octave-cli reference_test.m <folder holding Calvorin.mex>
addpath(argv(){1});
addpath(fileparts(mfilename('fullpath')));

rand('state', 3);
for M = 1:6
  % continuous values: no ties
  P = rand(100, M);
  [fronts, count, nfronts] = Calvorin(P);
  [expected, expectedCount] = reference_sort(P);
  what = sprintf('continuous, M = %d', M);
  same_fronts(fronts, expected, what);
  assert_equal(count, expectedCount, what);
  assert_equal(nfronts, numel(expected), what);
  check_fronts(P, fronts);

  % few distinct values: ties in every objective and repeated rows, some
  % of them tied only through -0 == 0
  P = floor(3 * rand(80, M)) - 1;
  P(P == 0 & rand(size(P)) < 0.5) = -0;
  [fronts, count, nfronts] = Calvorin(P);
  [expected, expectedCount] = reference_sort(P);
  what = sprintf('discrete, M = %d', M);
  same_fronts(fronts, expected, what);
  assert_equal(count, expectedCount, what);
  assert_equal(nfronts, numel(expected), what);
  check_fronts(P, fronts);
end

% Many small populations, each front search taken through its corners.
for trial = 1:60
  M = 1 + mod(trial, 5);
  P = floor(4 * rand(1 + mod(trial, 17), M));
  [fronts, count, nfronts] = Calvorin(P);
  [expected, expectedCount] = reference_sort(P);
  what = sprintf('trial %d, %s', trial, mat2str(P));
  same_fronts(fronts, expected, what);
  assert_equal(count, expectedCount, what);
  check_fronts(P, fronts);
end
