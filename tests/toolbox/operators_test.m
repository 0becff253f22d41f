% The NSGA-II operators of examples/: calvorin_sbx and calvorin_mutate
% against a transcription of the C loops of Deb's NSGA-II code fed the same
% random numbers, calvorin_tournament's games (every row plays twice, once
% in each order) and their decisions against the rule played game by game,
% the bounds held, every refusal with its identifier, and the examples in
% the help texts.
% Usage: octave-cli operators_test.m <folder holding Calvorin.mex> <toolbox folder> <examples folder>
[mex_folder, toolbox, examples] = argv(){1:3};
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(mex_folder);
addpath(examples);
addpath(fullfile(fileparts(fileparts(mfilename('fullpath'))), 'mex', 'octave'));

% The spread of one child in Deb's crossover, bounded on its side by beta.
function betaq = reference_spread(beta, r, eta)
  alpha = 2 - beta ^ -(eta + 1);
  if r <= 1 / alpha
    betaq = (r * alpha) ^ (1 / (eta + 1));
  else
    betaq = (1 / (2 - r * alpha)) ^ (1 / (eta + 1));
  end
end

% Deb's simulated binary crossover, one pair and one variable at a time,
% with the random numbers calvorin_sbx draws, in the order it draws them.
function children = reference_sbx(parents, lb, ub, probability, eta, seed)
  rand('twister', seed);
  [pairs, variables] = deal(size(parents, 1) / 2, size(parents, 2));
  exchanged = rand(pairs, variables);
  crossed = rand(pairs, 1);
  random = rand(pairs, variables);
  swapped = rand(pairs, variables);
  children = parents;
  for k = 1:pairs
    if crossed(k) > probability
      continue;
    end
    for j = 1:variables
      [p1, p2] = deal(parents(2 * k - 1, j), parents(2 * k, j));
      if exchanged(k, j) > 0.5 || abs(p1 - p2) <= 1e-14
        continue;
      end
      [y1, y2, yl, yu, r] = deal(min(p1, p2), max(p1, p2), lb(j), ub(j), random(k, j));
      c1 = 0.5 * ((y1 + y2) - reference_spread(1 + 2 * (y1 - yl) / (y2 - y1), r, eta) * (y2 - y1));
      c2 = 0.5 * ((y1 + y2) + reference_spread(1 + 2 * (yu - y2) / (y2 - y1), r, eta) * (y2 - y1));
      [c1, c2] = deal(min(max(c1, yl), yu), min(max(c2, yl), yu));
      if swapped(k, j) <= 0.5
        [c1, c2] = deal(c2, c1);
      end
      children(2 * k - 1:2 * k, j) = [c1; c2];
    end
  end
end

% Deb's polynomial mutation, likewise.
function X = reference_mutate(X, lb, ub, probability, eta, seed)
  rand('twister', seed);
  random = rand(size(X));
  mutated = rand(size(X)) < probability;
  for i = 1:size(X, 1)
    for j = 1:size(X, 2)
      if ~mutated(i, j)
        continue;
      end
      [y, yl, yu, r] = deal(X(i, j), lb(j), ub(j), random(i, j));
      delta1 = (y - yl) / (yu - yl);
      delta2 = (yu - y) / (yu - yl);
      power = 1 / (eta + 1);
      if r <= 0.5
        value = 2 * r + (1 - 2 * r) * (1 - delta1) ^ (eta + 1);
        deltaq = value ^ power - 1;
      else
        value = 2 * (1 - r) + 2 * (r - 0.5) * (1 - delta2) ^ (eta + 1);
        deltaq = 1 - value ^ power;
      end
      X(i, j) = min(max(y + deltaq * (yu - yl), yl), yu);
    end
  end
end

% --- Crossover and mutation: Deb's loops, the bounds held ------------------------
rand('twister', 11);
lb = [0 -5 1e-3 -1];
ub = [1 5 2e-3 3];
span = ub - lb;
% Parents spread over the box, some at a bound, some pairs equal in a variable.
parents = bsxfun(@plus, lb, bsxfun(@times, span, rand(400, 4)));
parents(1:7:end, 1) = 0;
parents(2:9:end, 4) = 3;
parents(4:4:end, 2) = parents(3:4:end, 2);
% probability, distribution index
settings = {0.9, 20; 1, 2; 1, 100; 0.5, 0};
for s = 1:rows(settings)
  [probability, eta] = settings{s, :};
  what = sprintf('probability %g, distribution index %g', probability, eta);
  rand('twister', 100 + s);
  children = calvorin_sbx(parents, lb, ub, probability, eta);
  expected = reference_sbx(parents, lb, ub, probability, eta, 100 + s);
  assert(isreal(children) && all(abs(children(:) - expected(:)) <= 1e-12 * max(span)), ['calvorin_sbx, ' what]);
  within = @(Y) all(all(bsxfun(@ge, Y, lb) & bsxfun(@le, Y, ub)));
  assert(within(children), ['calvorin_sbx left the bounds, ' what]);
  assert_equal(children(3:4, 2), parents(3:4, 2), ['equal values were crossed, ' what]);

  rand('twister', 200 + s);
  mutated = calvorin_mutate(parents, lb, ub, probability, eta);
  expected = reference_mutate(parents, lb, ub, probability, eta, 200 + s);
  assert(isreal(mutated) && all(abs(mutated(:) - expected(:)) <= 1e-12 * max(span)), ['calvorin_mutate, ' what]);
  assert(within(mutated), ['calvorin_mutate left the bounds, ' what]);
end
% What crossover and mutation leave alone.
assert_equal(calvorin_sbx(parents, lb, ub, 0), parents, 'calvorin_sbx with probability 0');
assert_equal(calvorin_mutate(parents, lb, ub, 0), parents, 'calvorin_mutate with probability 0');
same = repmat(parents(1, :), 6, 1);
assert_equal(calvorin_sbx(same, lb, ub, 1), same, 'calvorin_sbx of identical parents');
% Values at a bound move only inwards, by the defaults as well.
rand('twister', 3);
X = [zeros(500, 1), ones(500, 1)];
Y = calvorin_mutate(X, 0, 1, 1);
assert(all(Y(:, 1) >= 0 & Y(:, 2) <= 1) && any(Y(:, 1) > 0) && any(Y(:, 2) < 1), 'mutation at the bounds');
assert(any(calvorin_mutate(rand(100, 3), 0, 1)(:) ~= 0), 'calvorin_mutate with its defaults');
assert_equal(size(calvorin_sbx(zeros(0, 3), 0, 1)), [0 3], 'calvorin_sbx of no parents');

% --- Tournaments ------------------------------------------------------------------
% Constrained dominance of row a over row b, by its definition.
function wins = beats(P, violation, a, b)
  if violation(a) > 0 || violation(b) > 0
    wins = violation(a) < violation(b);
  else
    wins = all(~(P(a, :) > P(b, :))) && any(P(a, :) ~= P(b, :));
  end
end
rand('twister', 5);
values = [-Inf 0 1 2 3 Inf NaN];
% population, crowding distances, constraint values ([]: none)
cases = {
  floor(3 * rand(200, 2)), floor(3 * rand(200, 1)), []
  rand(100, 3), rand(100, 1), [rand(100, 2) - 0.8, -rand(100, 1)]
  values(randi(numel(values), 120, 3)), Inf(120, 1), floor(3 * rand(120, 2)) - 1
  zeros(60, 2), zeros(60, 1), [ones(20, 1); zeros(40, 1)]
  [1 2; 2 1], [Inf; Inf], []
};
for c = 1:rows(cases)
  [P, d, V] = cases{c, :};
  N = rows(P);
  if isempty(V)
    [winners, pairs] = calvorin_tournament(P, d);
    violation = zeros(N, 1);
  else
    [winners, pairs] = calvorin_tournament(P, d, 'Violation', V);
    violation = sum(max(V, 0), 2);
  end
  what = sprintf('tournament case %d', c);
  assert_equal(size(winners), [N 1], [what ': winners']);
  assert_equal(size(pairs), [N 2], [what ': pairs']);
  % Once in each half: each row plays twice.
  assert_equal(sort(reshape(pairs(1:N / 2, :), [], 1)), (1:N)', [what ': the first order']);
  assert_equal(sort(reshape(pairs(N / 2 + 1:end, :), [], 1)), (1:N)', [what ': the second order']);
  for k = 1:N
    [a, b] = deal(pairs(k, 1), pairs(k, 2));
    assert(winners(k) == a || winners(k) == b, sprintf('%s: game %d has another winner', what, k));
    a_beats = beats(P, violation, a, b);
    if a_beats ~= beats(P, violation, b, a)
      expected = [b a](1 + a_beats);
    elseif d(a) ~= d(b)
      expected = [b a](1 + (d(a) > d(b)));
    else
      continue;
    end
    assert(winners(k) == expected, sprintf('%s: game %d between rows %d and %d', what, k, a, b));
  end
end
% The coin is fair: 2000 games between identical rows.
rand('twister', 8);
[winners, pairs] = calvorin_tournament(zeros(2000, 1), zeros(2000, 1));
assert(abs(sum(winners == pairs(:, 1)) - 1000) < 150, 'the coin favours a side');
assert_equal(size(calvorin_tournament(zeros(0, 2), zeros(0, 1))), [0 1], 'no tournaments');
% With calvorin_select's distances the tournament is NSGA-II's parents' choice.
P = rand(100, 2);
[~, ~, d] = calvorin_select(P, 100);
assert(all(ismember(calvorin_tournament(P, d), 1:100)), 'tournament on calvorin_select''s distances');

% --- Refusals ---------------------------------------------------------------------
% call, the identifier it must raise
refusals = {
  @() calvorin_sbx(rand(4, 2), 0), 'calvorin:sbx:inputs'
  @() calvorin_sbx(rand(3, 2), 0, 1), 'calvorin:sbx:parents'
  @() calvorin_sbx(rand(4, 2) + 1i, 0, 1), 'calvorin:sbx:parents'
  @() calvorin_sbx(rand(4, 2), [0 0 0], 1), 'calvorin:sbx:bounds'
  @() calvorin_sbx(rand(4, 2), [0 1], 1), 'calvorin:sbx:bounds'
  @() calvorin_sbx(rand(4, 2), -Inf, 1), 'calvorin:sbx:bounds'
  @() calvorin_sbx([rand(3, 2); 2 0], 0, 1), 'calvorin:sbx:outside'
  @() calvorin_sbx([rand(3, 2); NaN 0], 0, 1), 'calvorin:sbx:outside'
  @() calvorin_sbx(rand(4, 2), 0, 1, 1.5), 'calvorin:sbx:probability'
  @() calvorin_sbx(rand(4, 2), 0, 1, 0.9, -1), 'calvorin:sbx:eta'
  @() calvorin_mutate(rand(4, 2), 0), 'calvorin:mutate:inputs'
  @() calvorin_mutate({1}, 0, 1), 'calvorin:mutate:X'
  @() calvorin_mutate(rand(4, 2), 1, 1), 'calvorin:mutate:bounds'
  @() calvorin_mutate(rand(4, 2), 0, [1; 1]), 'calvorin:mutate:bounds'
  @() calvorin_mutate([rand(3, 2); -1 0], 0, 1), 'calvorin:mutate:outside'
  @() calvorin_mutate(rand(4, 2), 0, 1, NaN), 'calvorin:mutate:probability'
  @() calvorin_mutate(rand(4, 2), 0, 1, 0.5, Inf), 'calvorin:mutate:eta'
  @() calvorin_tournament(rand(4, 2)), 'calvorin:tournament:inputs'
  @() calvorin_tournament(rand(3, 2), rand(3, 1)), 'calvorin:tournament:population'
  @() calvorin_tournament(rand(4, 2), rand(3, 1)), 'calvorin:tournament:distance'
  @() calvorin_tournament(rand(4, 2), rand(4, 1), 'Penalty', rand(4, 1)), 'calvorin:tournament:option'
  @() calvorin_tournament(rand(4, 2), rand(4, 1), 'Violation', rand(3, 1)), 'calvorin:tournament:violation'
  @() calvorin_tournament(rand(4, 2), rand(4, 1), 'Violation', int8([0; 1; 0; 0])), 'calvorin:tournament:violation'
  @() calvorin_tournament(rand(4, 2), rand(4, 1), 'Violation', [0; NaN; 0; 0]), 'calvorin:tournament:violationNaN'
};
for r = 1:rows(refusals)
  identifier = '';
  try
    refusals{r, 1}();
  catch failure
    identifier = failure.identifier;
  end
  assert_equal(identifier, refusals{r, 2}, sprintf('refusal %d: %s', r, func2str(refusals{r, 1})));
end

% --- The examples in each help text --------------------------------------------
for name = {'calvorin_sbx', 'calvorin_mutate', 'calvorin_tournament'}
  check_help_example(name{1});
  assert(~isempty(strfind(evalc(['help ' name{1}]), 'See also')), [name{1} ': help names its neighbours']);
end
