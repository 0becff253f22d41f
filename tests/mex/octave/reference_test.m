% Random populations without NaN against an independent Octave implementation
% of the sort (fronts, member order and count, exactly: ties keep row order in
% both) and against the definition of the fronts.
% Usage: octave-cli reference_test.m <folder holding Calvorin.mex>
1;  % a script: its local function comes before its use, as Octave requires

% Calvorin on P gives the reference sort's fronts, member order, count and
% front count, and the fronts of the definition.
function check_against_reference(P, what)
  [fronts, count, nfronts] = Calvorin(P);
  [expected, expectedCount] = reference_sort(P);
  same_fronts(fronts, expected, what);
  assert_equal(count, expectedCount, what);
  assert_equal(nfronts, numel(expected), what);
  check_fronts(P, fronts);
end

addpath(argv(){1});
addpath(fileparts(mfilename('fullpath')));

rand('state', 3);
for M = 1:6
  % continuous values: no ties
  check_against_reference(rand(100, M), sprintf('continuous, M = %d', M));

  % few distinct values: ties in every objective and repeated rows, some
  % of them tied only through -0 == 0
  P = floor(3 * rand(80, M)) - 1;
  P(P == 0 & rand(size(P)) < 0.5) = -0;
  check_against_reference(P, sprintf('discrete, M = %d', M));
end

% Many small populations, each front search taken through its corners.
for trial = 1:60
  M = 1 + mod(trial, 5);
  P = floor(4 * rand(1 + mod(trial, 17), M));
  check_against_reference(P, sprintf('trial %d, %s', trial, mat2str(P)));
end
