% calvorin_ranks, calvorin_crowding and calvorin_select: hand-worked cases,
% the arguments each refuses and its message, random populations against a
% front-by-front computation straight from the definition, and the examples
% in each help text, which must give the results they state.
% Usage: octave-cli selection_test.m <folder holding Calvorin.mex> <toolbox folder>
[mex_folder, toolbox] = argv(){1:2};
addpath(mex_folder);
addpath(toolbox);
addpath(fullfile(fileparts(fileparts(mfilename('fullpath'))), 'mex', 'octave'));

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

% Fronts that are not Calvorin's output, in any layout a cell may take.
assert_equal(calvorin_ranks({[3; 1]; 2; [5; 4]}), [1; 2; 1; 3; 3], 'fronts of any member order');
assert_equal(calvorin_ranks({zeros(0, 1); [2; 1]; zeros(0, 1); 3}), [2; 2; 4], 'empty fronts keep their numbers');
assert_equal(calvorin_ranks(cell(0, 1)), zeros(0, 1), 'no fronts');

% --- Refused arguments ---------------------------------------------------------
function expect_failure(call, message)
  try
    call();
  catch failure
    assert_equal(failure.message, message, func2str(call));
    return;
  end
  error('%s did not fail; expected "%s"', func2str(call), message);
end
not_cell = 'calvorin_ranks: FRONTS must be a column cell array, the first output of Calvorin';
bad_cell = 'calvorin_ranks: every cell of FRONTS must be a real double column of row numbers';
coverage = @(n) sprintf('calvorin_ranks: FRONTS must hold the row numbers 1 to %d, each exactly once', n);
refusals = {
  @() calvorin_ranks([1; 2]), not_cell
  @() calvorin_ranks({1, 2}), not_cell
  @() calvorin_ranks({}), not_cell
  @() calvorin_ranks(cell(1, 1, 2)), not_cell
  @() calvorin_ranks({[1 2]}), bad_cell
  @() calvorin_ranks({[]}), bad_cell
  @() calvorin_ranks({int32(1)}), bad_cell
  @() calvorin_ranks({'a'}), bad_cell
  @() calvorin_ranks({1i}), bad_cell
  @() calvorin_ranks({{1}}), bad_cell
  @() calvorin_ranks({true}), bad_cell
  @() calvorin_ranks({[1; 1]}), coverage(2)
  @() calvorin_ranks({[1; 3]}), coverage(2)
  @() calvorin_ranks({[0; 1]}), coverage(2)
  @() calvorin_ranks({[1; 1.5]}), coverage(2)
  @() calvorin_ranks({[1; NaN]}), coverage(2)
  @() calvorin_ranks({[1; Inf]}), coverage(2)
  @() calvorin_ranks({1; -2}), coverage(2)
  @() calvorin_crowding([1 2; 2 1], {[1; 2; 3]}), 'calvorin_crowding: P has 2 rows but FRONTS holds 3 row numbers'
  @() calvorin_crowding([1 2; 2 1], {1}), 'calvorin_crowding: P has 2 rows but FRONTS holds 1 row numbers'
  @() calvorin_crowding(single([1 2]), {1}), 'calvorin_crowding: P must be a real, full double matrix with at least one column'
  @() calvorin_crowding([1i 2], {1}), 'calvorin_crowding: P must be a real, full double matrix with at least one column'
  @() calvorin_crowding(sparse([1 2]), {1}), 'calvorin_crowding: P must be a real, full double matrix with at least one column'
  @() calvorin_crowding(zeros(1, 0), {1}), 'calvorin_crowding: P must be a real, full double matrix with at least one column'
  @() calvorin_crowding(ones(1, 2, 2), {1}), 'calvorin_crowding: P must be a real, full double matrix with at least one column'
  @() calvorin_crowding([1 2], [1; 2]), not_cell
  @() calvorin_select([1 2; 2 1], 3), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1], -1), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1], 1.5), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1], NaN), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1], [1 1]), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1], []), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1], '1'), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1], true), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1], 1i), 'calvorin_select: N must be a whole number from 0 to 2, the number of rows of P'
  @() calvorin_select([1 2; 2 1]), 'calvorin_select: two inputs are required, the population P and the number N of survivors'
  @() calvorin_select(int8([1 2]), 1), 'Calvorin: There is error in input matrix!'
  @() calvorin_select(zeros(0, 2), 0), 'Calvorin: There is error in input matrix!'
};
for i = 1:rows(refusals)
  expect_failure(refusals{i, :});
end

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
  lines = strtrim(strsplit(get_help_text(name{1}), "\n", 'CollapseDelimiters', false));
  at = find(strcmp(lines, 'Example:'), 1);
  assert(~isempty(at), [name{1} ': the help text has no example']);
  block = lines(at + 1:end);
  block = block(1:find([cellfun(@isempty, block), true], 1) - 1);
  stated = strncmp(block, '%', 1);
  claims = regexprep(block(stated), '^%\s*', '');
  assert(~isempty(claims) && any(~stated), [name{1} ': the example states no results']);
  names = regexp(strjoin(claims, ' '), '(\w+)\s*=', 'tokens');
  names = unique(cellfun(@(t) t{1}, names, 'UniformOutput', false));
  evalc(strjoin(block(~stated), "\n"));
  got = cellfun(@eval, names, 'UniformOutput', false);
  evalc(strjoin(claims, "\n"));
  assert_equal(got, cellfun(@eval, names, 'UniformOutput', false), [name{1} ': its example']);
  assert(~isempty(strfind(evalc(['help ' name{1}]), 'See also')), [name{1} ': help names its neighbours']);
end
