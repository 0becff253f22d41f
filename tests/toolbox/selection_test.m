% calvorin_ranks, calvorin_crowding and calvorin_select, the MEX-files:
% hand-worked cases; the choices their help texts state (empty fronts and
% populations, the classes N may take); every refusal with its identifier
% and message; results bit for bit against 1.1.0's .m code
% (tests/toolbox/reference) on random, tied, duplicated, +-Inf, -0 and NaN
% populations and on NSGA-II's own; the constrained form against a
% brute-force one; random populations against a front-by-front computation
% straight from the definition; and the examples in each help text.
% Usage: octave-cli selection_test.m <folder holding the MEX-files> <toolbox folder>
[mex_folder, toolbox] = argv(){1:2};
here = fileparts(mfilename('fullpath'));
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(mex_folder);
addpath(fullfile(here, 'reference'));
addpath(fullfile(fileparts(here), 'mex', 'octave'));
for name = {'calvorin_ranks', 'calvorin_crowding', 'calvorin_select'}
  assert_equal(which(name{1}), fullfile(mex_folder, [name{1} '.mex']), [name{1} ': the MEX-file answers']);
end

% --- Hand-worked cases ----------------------------------------------------------
% P, the fronts ([]: Calvorin's), ranks, distances, and numbers n of
% survivors with the rows calvorin_select chooses (with Calvorin's fronts).
big = realmax;
all5 = {(1:5)'};
cases = {
  'one row', [3 4], [], 1, Inf, {0, zeros(0, 1); 1, 1}
  'two rows of one front', [1 2; 2 1], [], [1; 1], [Inf; Inf], {1, 1}
  'two fronts of one row', [1 1; 2 2], [], [1; 2], [Inf; Inf], {1, 1}
  % Ranges 8 and 8: row 2 adds 4/8 and 7/8, row 3 7/8 and 3/8.
  'four in a front, one behind', [1 9; 2 4; 5 2; 9 1; 9 9], [], [1; 1; 1; 1; 2], [Inf; 1.375; 1.25; Inf; Inf], ...
    {2, [1; 4]; 3, [1; 4; 2]; 4, [1; 2; 3; 4]; 5, (1:5)'}
  % Equal values in ascending row number: of identical rows the lowest and
  % highest get Inf, the others nothing.
  'identical rows', [2 2; 2 2; 2 2; 2 2], [], [1; 1; 1; 1], [Inf; 0; 0; Inf], {1, 1; 2, [1; 4]; 3, [1; 4; 2]}
  % A zero range in the third objective adds nothing.
  'zero range', [1 3 5; 2 2 5; 3 1 5], [], [1; 1; 1], [Inf; 2; Inf], {2, [1; 3]}
  % Equal distances at the cut: ascending row number.
  'tie at the cut', [0 4; 1 3; 2 2; 3 1; 4 0], [], ones(5, 1), [Inf; 1; 1; 1; Inf], {3, [1; 5; 2]; 4, [1; 5; 2; 3]}
  'a chain', [3 3 3; 1 1 1; 2 2 2], [], [3; 1; 2], [Inf; Inf; Inf], {1, 2; 2, [2; 3]}
  % -0 equals 0: rows 1 and 4 are identical.
  'minus zero', [-0 1; 0.5 0.5; 1 0; 0 1], [], [1; 1; 1; 1], [Inf; 2; Inf; Inf], {2, [1; 3]}
  % Infinite values: finite steps add 0, a step to an infinite one its
  % share of the infinite range (1, or 1/2 when it reaches both ends).
  'one end infinite', [0 Inf; 1 3; 2 2; 3 1; Inf 0], [], ones(5, 1), [Inf; 1; 0; 1; Inf], {3, [1; 5; 2]}
  'both ends infinite', [-Inf 9; 1 3; 2 2; Inf -Inf], [], ones(4, 1), [Inf; 0.5; 1.5; Inf], {3, [1; 4; 3]}
  % A front Inf throughout an objective: a zero range there.
  'all Inf in an objective', [0 Inf 2; 1 Inf 1; 2 Inf 0; -1 0 -1], [], [2; 2; 2; 1], [Inf; 2; Inf; Inf], {2, [4; 1]}
  'failed evaluations', [1 2; Inf Inf; 2 1; Inf Inf; Inf Inf], [], [1; 2; 1; 2; 2], [Inf; Inf; Inf; 0; Inf], ...
    {3, [1; 3; 2]; 4, [1; 3; 2; 5]}
  % Beyond the largest double, halved values keep the range finite.
  'range beyond realmax', [-big 1; 0 0; big -1], [], [1; 1; 1], [Inf; 2; Inf], {1, 1}
  % NaN takes no part in its objective; a row NaN throughout gets 0.
  'NaN in one objective', [1 3; NaN 2; 3 1], {(1:3)'}, [1; 1; 1], [Inf; 1; Inf], {}
  'NaN among many', [0 4; 1 NaN; 2 2; 3 1; 4 0], all5, ones(5, 1), [Inf; 0.5; 1.25; 1; Inf], {}
  'NaN throughout', [NaN NaN; NaN NaN], {[1; 2]}, [1; 1], [0; 0], {}
  'NaN throughout, two fronts', [NaN NaN; NaN NaN], [], [1; 2], [0; 0], {1, 1; 2, [1; 2]}
  % Rows given in any order within a front.
  'fronts in any member order', [1 9; 2 4; 5 2; 9 1; 9 9], {[4; 2; 1; 3]; 5}, [1; 1; 1; 1; 2], ...
    [Inf; 1.375; 1.25; Inf; Inf], {}
};
for i = 1:rows(cases)
  [what, P, fronts, expected_rank, expected_d, selections] = cases{i, :};
  if isempty(fronts)
    [fronts, ~, ~] = Calvorin(P);
  end
  assert_equal(calvorin_ranks(fronts), expected_rank, [what ': ranks']);
  [d, rank] = calvorin_crowding(P, fronts);
  assert_equal(d, expected_d, [what ': crowding']);
  assert_equal(rank, expected_rank, [what ': ranks from calvorin_crowding']);
  for s = 1:rows(selections)
    [n, expected_chosen] = selections{s, :};
    [chosen, rank, d] = calvorin_select(P, n);
    assert_equal(chosen, expected_chosen, sprintf('%s: %d chosen', what, n));
    assert_equal(rank, expected_rank, [what ': ranks from calvorin_select']);
    assert_equal(d, expected_d, [what ': crowding from calvorin_select']);
  end
end

assert_equal(calvorin_ranks({[3; 1]; 2; [5; 4]}), [1; 2; 1; 3; 3], 'fronts of any member order');

% --- The choices the help texts state --------------------------------------------
% An empty column is a front: it takes its number, for ranks and crowding.
assert_equal(calvorin_ranks({zeros(0, 1); [2; 1]; zeros(0, 1); 3}), [2; 2; 4], 'empty fronts keep their numbers');
[d, rank] = calvorin_crowding([1 2; 2 1; 3 3], {zeros(0, 1); [1; 2]; 3});
assert_equal({d, rank}, {[Inf; Inf; Inf], [2; 2; 3]}, 'crowding with an empty front');
assert_equal(calvorin_ranks({sparse([3; 1]); 2}), [1; 2; 1], 'a sparse column of row numbers');
assert_equal(calvorin_ranks(cell(0, 1)), zeros(0, 1), 'no fronts');
% Empty populations: empty columns, never an internal error.
[d, rank] = calvorin_crowding(zeros(0, 2), cell(0, 1));
assert_equal({d, rank}, {zeros(0, 1), zeros(0, 1)}, 'crowding of no rows');
[d, rank] = calvorin_crowding(zeros(0, 3), {zeros(0, 1); zeros(0, 1)});
assert_equal({d, rank}, {zeros(0, 1), zeros(0, 1)}, 'crowding of no rows in empty fronts');
[chosen, rank, d] = calvorin_select(zeros(0, 2), 0);
assert_equal({chosen, rank, d}, {zeros(0, 1), zeros(0, 1), zeros(0, 1)}, 'selection from no rows');
[chosen, rank, d] = calvorin_select(zeros(0, 2), 0, 'Violation', zeros(0, 1));
assert_equal({chosen, rank, d}, {zeros(0, 1), zeros(0, 1), zeros(0, 1)}, 'constrained selection from no rows');
% A one-member front NaN throughout gets 0, not the Inf of other fronts of one.
assert_equal(calvorin_crowding([NaN NaN; 1 1; NaN 0], {1; 2; 3}), [0; Inf; Inf], 'fronts of one with NaN');
assert_equal(calvorin_crowding([NaN NaN; NaN NaN], {[1; 2]}), [0; 0], 'a front of two NaN throughout');
% A range beyond realmax: halved values, finite shares.
assert_equal(calvorin_crowding([-big 3; -big / 2 2; big / 2 1; big 0], {(1:4)'}), [Inf; 0.75 + 2 / 3; 0.75 + 2 / 3; Inf], ...
             'a range beyond realmax');
% N of any numeric class, as its value; logical and char are refused (below).
P = [1 9; 2 4; 5 2; 9 1; 9 9; 10 3];
for n = {int8(3), uint16(3), int64(3), single(3), sparse(3)}
  [chosen, rank, d] = calvorin_select(P, n{1});
  assert_equal({chosen, rank, d}, {[1; 4; 2], [1; 1; 1; 1; 2; 2], [Inf; 1.375; 1.25; Inf; Inf; Inf]}, ...
               ['N of class ' class(n{1})]);
end
assert_equal(calvorin_select(P, sparse(0)), zeros(0, 1), 'N a sparse zero');
% The name of the option in any case; V without columns is no constraint.
for name = {'Violation', 'violation', 'VIOLATION'}
  assert_equal(calvorin_select(P, 3, name{1}, zeros(6, 1)), [1; 4; 2], ['the option named ' name{1}]);
end
assert_equal(calvorin_select(P, 3, 'Violation', zeros(6, 0)), [1; 4; 2], 'V without columns');
% Without its MEX-file, a help file says what is missing.
rmpath(mex_folder);
try
  calvorin_ranks({1});
  error('toolbox/calvorin_ranks.m ran without its MEX-file');
catch failure
  assert_equal(failure.identifier, 'calvorin:ranks:mexfile', 'the help file alone');
end
addpath(mex_folder);

% --- Refused arguments ---------------------------------------------------------
% Each call, its identifier and its message.
function expect_failure(call, identifier, message)
  try
    call();
  catch failure
    assert_equal({failure.identifier, failure.message}, {identifier, message}, func2str(call));
    return;
  end
  error('%s did not fail; expected "%s"', func2str(call), message);
end
% Asks for k outputs (nthargout would drop the identifier).
function with_outputs(k, f, varargin)
  results = cell(1, k);
  [results{:}] = f(varargin{:});
end
not_cell = @(f) {['calvorin:' f ':fronts'], ['calvorin_' f ': FRONTS must be a column cell array, the first output of Calvorin']};
bad_cell = @(f) {['calvorin:' f ':front'], ['calvorin_' f ': every cell of FRONTS must be a real double column of row numbers']};
coverage = @(f, n, detail) {['calvorin:' f ':rows'], ...
  sprintf('calvorin_%s: FRONTS must hold the row numbers 1 to %d, each exactly once (%s)', f, n, detail)};
population = @(f) {['calvorin:' f ':population'], ...
  ['calvorin_' f ': P must be a real, full double matrix with at least one column']};
survivors = @(n) {'calvorin:select:survivors', ...
  sprintf('calvorin_select: N must be a whole number from 0 to %d, the number of rows of P', n)};
select_inputs = {'calvorin:select:inputs', ['calvorin_select: two inputs are required, the population P and the ' ...
  'number N of survivors (four with the constraints: ''Violation'', V)']};
option = {'calvorin:select:option', 'calvorin_select: the third input must be the name ''Violation'', the fourth its matrix V'};
violation = @(n) {'calvorin:select:violation', ...
  sprintf('calvorin_select: V must be a real, full double matrix of %d rows, one for each row of P', n)};
not_a_number = @(r, c) {'calvorin:select:violationNaN', ...
  sprintf('calvorin_select: V holds NaN (row %d, column %d): every constraint value must be a number', r, c)};
Q = [1 2; 2 1];
refusals = {
  @() calvorin_ranks([1; 2]), not_cell('ranks')
  @() calvorin_ranks({1, 2}), not_cell('ranks')
  @() calvorin_ranks({}), not_cell('ranks')
  @() calvorin_ranks(cell(1, 1, 2)), not_cell('ranks')
  @() calvorin_ranks(cell(0, 1, 0)), not_cell('ranks')
  @() calvorin_ranks({[1 2]}), bad_cell('ranks')
  @() calvorin_ranks({[]}), bad_cell('ranks')
  @() calvorin_ranks({1; zeros(1, 0)}), bad_cell('ranks')
  @() calvorin_ranks({1; zeros(0, 1, 2)}), bad_cell('ranks')
  @() calvorin_ranks({int32(1)}), bad_cell('ranks')
  @() calvorin_ranks({'a'}), bad_cell('ranks')
  @() calvorin_ranks({1i}), bad_cell('ranks')
  @() calvorin_ranks({{1}}), bad_cell('ranks')
  @() calvorin_ranks({true}), bad_cell('ranks')
  @() calvorin_ranks({sparse(true)}), bad_cell('ranks')
  @() calvorin_ranks({[1; 1]}), coverage('ranks', 2, '1 stands twice')
  @() calvorin_ranks({2; [1; 2]}), coverage('ranks', 3, '2 stands twice')
  @() calvorin_ranks({[1; 3]}), coverage('ranks', 2, 'front 1 holds one that is not')
  @() calvorin_ranks({[0; 1]}), coverage('ranks', 2, 'front 1 holds one that is not')
  @() calvorin_ranks({1; [2; 1.5]}), coverage('ranks', 3, 'front 2 holds one that is not')
  @() calvorin_ranks({[1; NaN]}), coverage('ranks', 2, 'front 1 holds one that is not')
  @() calvorin_ranks({[1; Inf]}), coverage('ranks', 2, 'front 1 holds one that is not')
  @() calvorin_ranks({1; -2}), coverage('ranks', 2, 'front 2 holds one that is not')
  @() calvorin_ranks({sparse([1; 0])}), coverage('ranks', 2, 'front 1 holds one that is not')
  @() calvorin_ranks(), {'calvorin:ranks:inputs', 'calvorin_ranks: one input is required, FRONTS, the first output of Calvorin'}
  @() calvorin_ranks({1}, 2), {'calvorin:ranks:inputs', 'calvorin_ranks: one input is required, FRONTS, the first output of Calvorin'}
  @() with_outputs(2, @calvorin_ranks, {1}), {'calvorin:ranks:outputs', 'calvorin_ranks: there is one output, RANK'}
  % FRONTS is checked first, under calvorin_crowding's own name, then P.
  @() calvorin_crowding([1 2], [1; 2]), not_cell('crowding')
  @() calvorin_crowding(single([1 2]), {[1 2]}), bad_cell('crowding')
  @() calvorin_crowding(single([1 2]), {[1; 1]}), coverage('crowding', 2, '1 stands twice')
  @() calvorin_crowding(Q, {[1; 2; 3]}), {'calvorin:crowding:rowCount', 'calvorin_crowding: P has 2 rows but FRONTS holds 3 row numbers'}
  @() calvorin_crowding(Q, {1}), {'calvorin:crowding:rowCount', 'calvorin_crowding: P has 2 rows but FRONTS holds 1 row numbers'}
  @() calvorin_crowding(single([1 2]), {1}), population('crowding')
  @() calvorin_crowding([1i 2], {1}), population('crowding')
  @() calvorin_crowding(sparse([1 2]), {1}), population('crowding')
  @() calvorin_crowding(zeros(1, 0), {1}), population('crowding')
  @() calvorin_crowding(zeros(0, 0), cell(0, 1)), population('crowding')
  @() calvorin_crowding(ones(1, 2, 2), {1}), population('crowding')
  @() calvorin_crowding({1 2}, {1}), population('crowding')
  @() calvorin_crowding(Q), {'calvorin:crowding:inputs', ...
                             'calvorin_crowding: two inputs are required, the population P and its fronts FRONTS'}
  @() with_outputs(3, @calvorin_crowding, Q, {[1; 2]}), {'calvorin:crowding:outputs', ...
                                                      'calvorin_crowding: there are two outputs at most, D and RANK'}
  @() calvorin_select(Q, 3), survivors(2)
  @() calvorin_select(Q, -1), survivors(2)
  @() calvorin_select(Q, 1.5), survivors(2)
  @() calvorin_select(Q, NaN), survivors(2)
  @() calvorin_select(Q, [1 1]), survivors(2)
  @() calvorin_select(Q, ones(1, 1, 2)), survivors(2)
  @() calvorin_select(Q, []), survivors(2)
  @() calvorin_select(Q, '1'), survivors(2)
  @() calvorin_select(Q, true), survivors(2)
  @() calvorin_select(Q, 1i), survivors(2)
  @() calvorin_select(Q, int8(-1)), survivors(2)
  @() calvorin_select(Q, single(0.5)), survivors(2)
  @() calvorin_select(Q, {1}), survivors(2)
  @() calvorin_select(zeros(0, 2), 1), survivors(0)
  @() calvorin_select(Q), select_inputs
  @() calvorin_select(Q, 1, 'Violation'), select_inputs
  @() calvorin_select(Q, 1, 'Violation', [0; 0], 1), select_inputs
  @() with_outputs(4, @calvorin_select, Q, 1), {'calvorin:select:outputs', ...
                                             'calvorin_select: there are three outputs at most, CHOSEN, RANK and D'}
  % P is checked first, then N, then the option and V.
  @() calvorin_select(int8([1 2]), 1), population('select')
  @() calvorin_select(zeros(0, 0), 0), population('select')
  @() calvorin_select(sparse(Q), 1), population('select')
  @() calvorin_select(complex(Q, 0), 1), population('select')
  @() calvorin_select(ones(2, 2, 2), 1), population('select')
  @() calvorin_select(int8([1 2]), 5, 'x', 1), population('select')
  @() calvorin_select(Q, 5, 'x', 1), survivors(2)
  @() calvorin_select(Q, 1, 'Violations', [0; 0]), option
  @() calvorin_select(Q, 1, 'Violatio', [0; 0]), option
  @() calvorin_select(Q, 1, 'Violation''', [0; 0]), option
  @() calvorin_select(Q, 1, ['Violation'; 'Violation'], [0; 0]), option
  @() calvorin_select(Q, 1, 1, [0; 0]), option
  @() calvorin_select(Q, 1, 'Violation', [0; 0; 0]), violation(2)
  @() calvorin_select(Q, 1, 'Violation', [0 0]), violation(2)
  @() calvorin_select(Q, 1, 'Violation', single([0; 0])), violation(2)
  @() calvorin_select(Q, 1, 'Violation', int32([0; 0])), violation(2)
  @() calvorin_select(Q, 1, 'Violation', sparse([0; 1])), violation(2)
  @() calvorin_select(Q, 1, 'Violation', [1i; 0]), violation(2)
  @() calvorin_select(Q, 1, 'Violation', true(2, 1)), violation(2)
  @() calvorin_select(Q, 1, 'Violation', zeros(2, 1, 2)), violation(2)
  @() calvorin_select(Q, 1, 'Violation', [0 1; 2 NaN]), not_a_number(2, 2)
  @() calvorin_select(Q, 1, 'Violation', [NaN; NaN]), not_a_number(1, 1)
};
for i = 1:rows(refusals)
  expect_failure(refusals{i, 1}, refusals{i, 2}{:});
end
[chosen, rank, d] = calvorin_select(Q, 1);
assert_equal({chosen, rank, d}, {1, [1; 1], [Inf; Inf]}, 'a call after the refusals');

% --- Bit for bit against 1.1.0 ---------------------------------------------------
% Values, classes and shapes the same, and every double the same bits.
function same(got, expected, what)
  assert_equal(class(got), class(expected), [what ': class']);
  assert_equal(size(got), size(expected), [what ': size']);
  assert(isequal(typecast(got(:), 'uint64'), typecast(expected(:), 'uint64')), [what ': values']);
end
% The three functions against the reference on one population, with its
% fronts as Calvorin gives them and as a caller might (shuffled, an empty
% one among them).
function check_against_reference(P, n, what)
  [fronts, ~, ~] = Calvorin(P);
  shuffled = [cellfun(@(f) f(randperm(numel(f))), fronts, 'UniformOutput', false); {zeros(0, 1)}];
  shuffled = shuffled(randperm(numel(shuffled)));
  for given = {fronts, shuffled}
    same(calvorin_ranks(given{1}), reference_ranks(given{1}), [what ': ranks']);
    [d, rank] = calvorin_crowding(P, given{1});
    [expected_d, expected_rank] = reference_crowding(P, given{1});
    same(d, expected_d, [what ': crowding']);
    same(rank, expected_rank, [what ': ranks from calvorin_crowding']);
    same(calvorin_crowding(P, given{1}), expected_d, [what ': crowding alone']);
  end
  for survivors = unique([0, n, rows(P)])
    [chosen, rank, d] = calvorin_select(P, survivors);
    [expected_chosen, expected_rank, expected_d] = reference_select(P, survivors);
    label = sprintf('%s, %d survivors', what, survivors);
    same(chosen, expected_chosen, [label ': chosen']);
    same(rank, expected_rank, [label ': ranks from calvorin_select']);
    same(d, expected_d, [label ': crowding from calvorin_select']);
    same(calvorin_select(P, survivors), expected_chosen, [label ': chosen alone']);
  end
end

rand('state', 11);
randn('state', 11);
values = [-Inf -realmax -1 -0 0 1 realmax Inf NaN];
for trial = 1:120
  M = 1 + mod(trial, 6);
  N = 1 + mod(11 * trial, 120);
  switch mod(trial, 6)
    case 0
      P = rand(N, M);
    case 1
      P = floor(3 * rand(N, M));                     % ties
    case 2
      P = floor(5 * rand(ceil(N / 3), M));           % duplicated rows
      P = P(randi(rows(P), N, 1), :);
    case 3
      P = reshape(values(randi(numel(values), N * M, 1)), N, M);
    case 4
      P = rand(N, M);
      P(rand(N, M) < 0.1) = NaN;
      P(rand(N, M) < 0.1) = Inf;
      P(rand(N, M) < 0.05) = -Inf;
    case 5
      P = randn(N, M) * 1e308;                       % ranges beyond realmax
  end
  check_against_reference(P, randi([0 N]), sprintf('trial %d (%d x %d)', trial, N, M));
end

% NSGA-II's own populations, parents and offspring together, as its
% selection sees them early and late in a run: ZDT1, and DTLZ2 with three
% and five objectives; 100 individuals, Gaussian variation.
function F = zdt1(X)
  g = 1 + 9 * sum(X(:, 2:end), 2) / (columns(X) - 1);
  F = [X(:, 1), g .* (1 - sqrt(X(:, 1) ./ g))];
end
function F = dtlz2(X, M)
  g = sum((X(:, M:end) - 0.5) .^ 2, 2);
  angles = X(:, 1:M - 1) * pi / 2;
  F = repmat(1 + g, 1, M);
  for m = 1:M
    F(:, m) .*= prod(cos(angles(:, 1:M - m)), 2);
    if m > 1
      F(:, m) .*= sin(angles(:, M - m + 1));
    end
  end
end
problems = {'ZDT1', @(X) zdt1(X), 30; 'DTLZ2, 3 objectives', @(X) dtlz2(X, 3), 12; ...
            'DTLZ2, 5 objectives', @(X) dtlz2(X, 5), 14};
for p = 1:rows(problems)
  [name, evaluate, variables] = problems{p, :};
  X = rand(100, variables);
  F = evaluate(X);
  [~, rank, d] = calvorin_select(F, 100);
  for generation = 1:80
    a = randi(100, 100, 1);
    b = randi(100, 100, 1);
    second = rank(b) < rank(a) | (rank(b) == rank(a) & d(b) > d(a));
    a(second) = b(second);
    offspring = min(max(X(a, :) + 0.05 * randn(100, variables) .* (rand(100, variables) < 0.2), 0), 1);
    X = [X; offspring];
    F = [F; evaluate(offspring)];
    if any(generation == [1 5 10 20 40 80])
      check_against_reference(F, 100, sprintf('%s, generation %d', name, generation));
    end
    [chosen, rank, d] = calvorin_select(F, 100);
    X = X(chosen, :);
    F = F(chosen, :);
    rank = rank(chosen);
    d = d(chosen);
  end
end

% --- Constraints against a brute-force definition -------------------------------
% Feasible rows (violation 0) in their Pareto fronts first; then one front
% per distinct violation, the sum of a row's positive entries, ascending;
% crowding and the cut as without constraints (1.1.0's code, given those
% fronts).
function [chosen, rank, d] = brute_select(P, n, V)
  positive = V;
  positive(~(V > 0)) = 0;
  violation = sum(positive, 2);
  feasible = find(violation == 0);
  fronts = cell(0, 1);
  if ~isempty(feasible)
    [feasible_fronts, ~, ~] = Calvorin(P(feasible, :));
    fronts = cellfun(@(f) feasible(f), feasible_fronts, 'UniformOutput', false);
  end
  for v = unique(violation(violation > 0))'
    fronts{end + 1, 1} = find(violation == v);
  end
  [d, rank] = reference_crowding(P, fronts);
  whole = sum(cumsum(cellfun(@numel, fronts)) <= n);
  chosen = find(rank <= whole);
  [~, by] = sort(rank(chosen));
  chosen = chosen(by);
  if numel(chosen) < n
    cut = find(rank == whole + 1);
    [~, by] = sortrows([-d(cut), cut]);
    chosen = [chosen; cut(by(1:n - numel(chosen)))];
  end
end

rand('state', 5);
levels = [-Inf -2 -1 -0 0 0 0 0.5 1 2 Inf];
for trial = 1:120
  M = 1 + mod(trial, 4);
  N = 1 + mod(13 * trial, 80);
  K = mod(trial, 4);
  if mod(trial, 2)
    P = floor(4 * rand(N, M));
  else
    P = rand(N, M);
  end
  V = reshape(levels(randi(numel(levels), N * K, 1)), N, K);
  if mod(trial, 5) == 0
    V *= realmax;                                    % violations that overflow to Inf
  end
  n = randi([0 N]);
  what = sprintf('constrained trial %d (%d x %d, %d constraints, %d survivors)', trial, N, M, K, n);
  [chosen, rank, d] = calvorin_select(P, n, 'Violation', V);
  [expected_chosen, expected_rank, expected_d] = brute_select(P, n, V);
  same(chosen, expected_chosen, [what ': chosen']);
  same(rank, expected_rank, [what ': ranks']);
  same(d, expected_d, [what ': crowding']);
end
% Every row feasible: the result without constraints.
P = rand(50, 3);
[chosen, rank, d] = calvorin_select(P, 20, 'Violation', -rand(50, 2));
[expected_chosen, expected_rank, expected_d] = reference_select(P, 20);
same(chosen, expected_chosen, 'all feasible: chosen');
same(rank, expected_rank, 'all feasible: ranks');
same(d, expected_d, 'all feasible: crowding');

% --- Random populations against the definition, front by front ----------------
% The crowding distance of one front's members, straight from the
% definition: NaN rows left out of their objective, equal values in
% ascending row number.
function d = front_crowding(values)
  d = zeros(rows(values), 1);
  for m = 1:columns(values)
    members = find(~isnan(values(:, m)));
    [~, by] = sortrows([values(members, m), members]);
    members = members(by);
    x = values(members, m);
    if isempty(members)
      continue;
    end
    for j = 2:numel(members) - 1
      if x(end) == x(1)
        continue;
      end
      step = x(j + 1) - x(j - 1);
      span = x(end) - x(1);
      if isinf(span) && isfinite(x(1)) && isfinite(x(end))
        step = x(j + 1) / 2 - x(j - 1) / 2;
        span = x(end) / 2 - x(1) / 2;
      elseif isinf(span)
        % Infinite values as a limit: L for Inf and -L for -Inf.
        step = sum(isinf([x(j + 1), -x(j - 1)]) .* sign([x(j + 1), -x(j - 1)]));
        span = sum(isinf([x(end), -x(1)]) .* sign([x(end), -x(1)]));
      end
      d(members(j)) += step / span;
    end
    d(members([1 end])) = Inf;
  end
end

rand('state', 7);
values = [-Inf -1 -0 0 1 2 Inf NaN];
for trial = 1:120
  M = 1 + mod(trial, 6);
  N = 1 + mod(7 * trial, 90);
  switch mod(trial, 4)
    case 0
      P = rand(N, M);
    case 1
      P = floor(3 * rand(N, M));
    case 2
      P = reshape(values(randi(numel(values), N * M, 1)), N, M);
    case 3
      P = rand(N, M);
      P(rand(N, M) < 0.1) = NaN;
      P(rand(N, M) < 0.1) = Inf;
  end
  what = sprintf('trial %d (%d x %d)', trial, N, M);
  [fronts, ~, nfronts] = Calvorin(P);
  n = randi([0 N]);
  [chosen, rank, d] = calvorin_select(P, n);
  expected_rank = zeros(N, 1);
  expected_d = zeros(N, 1);
  for k = 1:nfronts
    members = sort(fronts{k});
    expected_rank(members) = k;
    expected_d(members) = front_crowding(P(members, :));
  end
  assert_equal(rank, expected_rank, [what ': ranks']);
  assert_equal(d, expected_d, [what ': crowding']);
  assert(~any(isnan(d)), [what ': a NaN distance']);
  assert(all(d(isfinite(d)) >= 0 & d(isfinite(d)) <= M), [what ': a distance outside 0 to M']);

  % The survivors: n distinct rows, the best fronts whole, and from the
  % cut front the largest distances, equal ones by ascending row number.
  assert_equal(size(chosen), [n 1], [what ': chosen size']);
  assert_equal(numel(unique(chosen)), n, [what ': distinct rows chosen']);
  whole = sum(cumsum(cellfun(@numel, fronts)) <= n);
  head = numel(vertcat(fronts{1:whole}));
  assert_equal(chosen(1:head)(:), sortrows([expected_rank, (1:N)'])(1:head, 2), ...
               [what ': whole fronts first, each in ascending row number']);
  if n > head
    cut = sort(fronts{whole + 1});
    taken = chosen(head + 1:end);
    [~, by] = sortrows([-d(cut), cut]);
    assert_equal(taken, cut(by(1:numel(taken))), [what ': the cut front by distance']);
  end
end

% A chain of single-member fronts and one front of the same size.
N = 1000;
v = randperm(N)';
[chosen, rank, d] = calvorin_select([v, v, v], 10);
assert_equal(rank, v, 'chain: ranks');
assert_equal(d, Inf(N, 1), 'chain: crowding');
assert_equal(chosen, arrayfun(@(k) find(v == k), (1:10)'), 'chain: chosen');

% --- The examples in each help text --------------------------------------------
for name = {'calvorin_ranks', 'calvorin_crowding', 'calvorin_select'}
  check_help_example(name{1});
  assert(~isempty(strfind(evalc(['help ' name{1}]), 'See also')), [name{1} ': help names its neighbours']);
end
