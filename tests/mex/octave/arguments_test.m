% The argument checks: the three messages, in their order of precedence.
% Usage: octave-cli arguments_test.m <folder holding Calvorin.mex>
addpath(argv(){1});
addpath(fileparts(mfilename('fullpath')));

one = 'Only one input is required.';
three = 'Three outputs are required.';
matrix = 'There is error in input matrix!';
good = [1 2; 2 1];

% message, outputs asked for, inputs
cases = {
  one,    3, {}
  one,    0, {}
  one,    3, {good, good}
  one,    1, {'bad', {}}
  one,    4, {good, good}
  three,  0, {good}
  three,  1, {good}
  three,  2, {good}
  three,  4, {good}
  three,  0, {single(good)}
  three,  2, {zeros(0, 3)}
  three,  4, {{}}
  matrix, 3, {single(good)}
  matrix, 3, {int32(good)}
  matrix, 3, {true(2)}
  matrix, 3, {'ab'}
  matrix, 3, {{1, 2}}
  matrix, 3, {struct('a', 1)}
  matrix, 3, {sparse(good)}
  matrix, 3, {sparse(1)}
  matrix, 3, {good + 1i}
  matrix, 3, {complex(good, 0)}
  matrix, 3, {zeros(0, 0)}
  matrix, 3, {zeros(0, 3)}
  matrix, 3, {zeros(3, 0)}
  matrix, 3, {rand(4, 3, 2)}
  matrix, 3, {ones(1, 1, 5)}
  matrix, 3, {cat(3, good, good)}
};
for i = 1:rows(cases)
  expect_error(cases{i, 1}, cases{i, 2}, cases{i, 3}{:});
end

% A rejected call leaves nothing behind: the next one sorts as usual.
[fronts, count, nfronts] = Calvorin(good);
assert(fronts, {[1; 2]});
assert([count, nfronts], [1, 1]);
