% Calvorin's outputs: their classes and shapes, the edge cases, the worked
% examples of the sort, NaN, a large population, and calls that carry no state.
% Usage: octave-cli results_test.m <folder holding Calvorin.mex> <counter bits>
%        <table of worked examples>
addpath(argv(){1});
bits = str2double(argv(){2});
examples_table = argv(){3};
addpath(fileparts(mfilename('fullpath')));

% Classes and shapes: a frontCount-by-1 cell of real full double columns and
% two 1-by-1 real doubles.
[fronts, count, nfronts] = Calvorin([1 2; 2 1; 3 3]);
assert(class(fronts), 'cell');
assert(size(fronts), [2 1]);
for k = 1:numel(fronts)
  assert(class(fronts{k}), 'double');
  assert(isreal(fronts{k}) && ~issparse(fronts{k}) && iscolumn(fronts{k}));
end
for value = {count, nfronts}
  assert(class(value{1}), 'double');
  assert(size(value{1}), [1 1]);
  assert(isreal(value{1}));
end

check_worked_examples(examples_table);

% NaN scattered through a population: whatever the fronts, they hold every
% row once and agree with the front count.
rand('state', 7);
P = floor(4 * rand(300, 3));
P(rand(size(P)) < 0.1) = NaN;
[fronts, count, nfronts] = Calvorin(P);
assert(nfronts, numel(fronts));
assert(sort(vertcat(fronts{:})), (1:300)');
assert(count <= 300 * 299 / 2);

% Calls carry nothing from one to the next: a population gives the same
% result before and after calls on others, failed ones included.
A = [3 1 2; 1 3 2; 2 2 2; 3 3 3; 1 1 5];
[fronts0, count0, nfronts0] = Calvorin(A);
[~, ~, ~] = Calvorin(rand(50, 5));
try
  [~, ~, ~] = Calvorin(zeros(0, 3));
catch
end
[~, ~, ~] = Calvorin(7);
[fronts1, count1, nfronts1] = Calvorin(A);
assert(fronts1, fronts0);
assert([count1, nfronts1], [count0, nfronts0]);

% 10^5 rows of two objectives. With two objectives every probe compares one
% member, and a search probes at most floor(log2(fronts)) + 1 fronts.
rand('state', 1);
N = 1e5;
P = rand(N, 2);
[fronts, count, nfronts] = Calvorin(P);
assert(nfronts, numel(fronts));
check_fronts_2d(P, fronts);
assert(count >= N - 1 && count <= (N - 1) * (floor(log2(nfronts)) + 1));

% One front of 10^5 rows, none dominating another: N(N - 1)/2 comparisons,
% past 2^32. A 32-bit counter reports them modulo 2^32.
r = (1:N)';
[fronts, count, nfronts] = Calvorin([r, -r, zeros(N, 2)]);
assert(nfronts, 1);
assert(fronts{1}, r);
assert(count, mod(N * (N - 1) / 2, 2^bits));
