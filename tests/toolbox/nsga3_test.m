% calvorin_select's NSGA-III form ('Reference', 'Memory'): held against
% DEAP's selNSGA3 on the same rows (fronts, whole fronts, association
% distances and the memory it returns), the niching rule at the cut, the
% host's generator reproducing a run, 'Violation' beside it, the example in
% its help text, and every refusal with its identifier.
% Usage: octave-cli nsga3_test.m <folder holding the MEX-files> <toolbox folder> <scratch folder>
%        <python with DEAP> <deap_nsga3.py>
[mex_folder, toolbox, scratch, python, deap_script] = argv(){1:5};
addpath(toolbox);
addpath(mex_folder);
addpath(fullfile(fileparts(fileparts(mfilename('fullpath'))), 'mex', 'octave'));
assert(~strcmp(python, 'missing'), 'no Python with DEAP was found when this build was configured (Debian: python3-deap)');
if ~exist(scratch, 'dir')
  mkdir(scratch);
end

% got equals expected in size and, within tol, in every value (equal
% infinities included), or as text.
function same(got, expected, what, tol)
  if nargin < 4
    tol = 0;
  end
  if ischar(expected)
    ok = strcmp(got, expected);
  else
    ok = isequal(size(got), size(expected)) && all(got(:) == expected(:) | abs(got(:) - expected(:)) <= tol);
  end
  if ~ok
    error('test:same', '%s: got %s, expected %s', what, mat2str(got, 8), mat2str(expected, 8));
  end
end

% Every population has its least value 0 in each objective: there DEAP's
% normalisation (which subtracts the ideal point from intercepts already
% measured from it) agrees with the paper's, so the association distances
% and the memory agree too. A second half dominated row by row by the first
% gives whole fronts before the cut.
function P = population(N, M)
  A = rand(N / 2, M);
  P = [A; A + 0.05 + 0.5 * rand(N / 2, M)];
  P = P - min(P);
end

function write_case(file, P, n, Z, memory)
  fprintf(file, 'population %d %d %d %d %d\n', rows(P), columns(P), n, rows(Z), ~isempty(memory));
  fprintf(file, [repmat(' %.17g', 1, columns(P)) '\n'], [P; Z]');
  if ~isempty(memory)
    fprintf(file, [repmat(' %.17g', 1, columns(P)) '\n'], [memory.ideal; memory.worst; memory.extremes]');
  end
end

function results = deap(python, script, scratch, cases)
  input = fullfile(scratch, 'populations.txt');
  output = fullfile(scratch, 'deap.txt');
  file = fopen(input, 'w');
  for i = 1:rows(cases)
    write_case(file, cases{i, 1:4});
  end
  fclose(file);
  [status, text] = system(sprintf('"%s" "%s" "%s" "%s"', python, script, input, output));
  same(status, 0, ['DEAP failed: ' text]);
  lines = strsplit(fileread(output), "\n");
  results = {};
  for i = 1:numel(lines)
    words = strsplit(strtrim(lines{i}));
    switch words{1}
      case 'population'
        results{end + 1} = struct('extremes', []);
      case {'rank', 'niche', 'distance', 'ideal', 'worst'}
        results{end}.(words{1}) = str2double(words(2:end));
      case 'extreme'
        results{end}.extremes(end + 1, :) = str2double(words(2:end));
    end
  end
end

% The cut front's rows, taken in the order given, follow the niching rule:
% each from a niche with the fewest members (whole fronts and rows taken so
% far) among the niches that still hold cut-front rows; from a niche without
% members its row nearest to the reference line.
function check_niching(taken, whole, cut, niche, d, what)
  count = accumarray(niche(whole)(:), 1, [max(niche), 1]);
  left = cut;
  for r = taken(:)'
    assert(any(left == r), [what ': a row not of the cut front, or taken twice']);
    open = unique(niche(left));
    assert(count(niche(r)) == min(count(open)), [what ': not a niche with the fewest members']);
    if count(niche(r)) == 0
      peers = left(niche(left) == niche(r));
      assert(d(r) <= min(d(peers)), [what ': not the row nearest to its reference line']);
    end
    count(niche(r)) += 1;
    left(left == r) = [];
  end
end

% --- Against DEAP's selNSGA3 ---------------------------------------------------
% M, the divisions of the reference directions, rows and survivors: the cut
% in the first half's fronts or in the second's.
rand('seed', 24);
sizes = {3, 12, 184, 92; 3, 4, 60, 37; 5, 6, 120, 50; 8, [3 2], 100, 57; 10, [3 2], 60, 20};
cases = {};
for i = 1:rows(sizes)
  [M, p, N, n] = sizes{i, :};
  cases(end + 1, :) = {population(N, M), n, calvorin_reference_points(M, p), [], sprintf('M = %d, %d of %d', M, n, N)};
end
% Two generations: the memory of the first goes into the second.
Z = calvorin_reference_points(3, 12);
P1 = population(92, 3);
[~, ~, ~, memory1] = calvorin_select(P1, 46, 'Reference', Z);
cases(end + 1, :) = {P1, 46, Z, [], 'first generation'};
cases(end + 1, :) = {population(92, 3) * 1.5, 46, Z, memory1, 'with the memory of the first'};
expected = deap(python, deap_script, scratch, cases);

for i = 1:rows(cases)
  [P, n, Z, memory, what] = cases{i, :};
  e = expected{i};
  if isempty(memory)
    [chosen, rank, d, got] = calvorin_select(P, n, 'Reference', Z);
  else
    [chosen, rank, d, got] = calvorin_select(P, n, 'Reference', Z, 'Memory', memory);
  end
  same(rank, e.rank', [what ': fronts']);
  % S_t: the fronts up to the one that reaches n.
  last = find(arrayfun(@(k) sum(rank <= k), 1:max(rank)) >= n, 1);
  considered = find(rank <= last);
  assert(isinf(d(rank > last)), [what ': rows behind the cut front']);
  same(d(considered), e.distance(considered)', [what ': distances to the reference lines'], 1e-9);
  same(got.ideal, e.ideal, [what ': ideal point'], 1e-12);
  same(got.worst, e.worst, [what ': worst point'], 1e-12);
  same(got.extremes, e.extremes, [what ': extreme points'], 1e-12);
  % Whole fronts, front by front in ascending row number, then the cut by
  % niching.
  whole = find(rank < last);
  if sum(rank <= last) == n
    whole = considered;
  end
  [~, order] = sort(rank(whole));
  whole = whole(order);
  same(chosen(1:numel(whole)), whole, [what ': whole fronts']);
  check_niching(chosen(numel(whole) + 1:end), whole, setdiff(considered, whole), e.niche', d, what);
end

% --- The host's generator ------------------------------------------------------
P = population(120, 5);
Z = calvorin_reference_points(5, 4);
rand('seed', 7);
first = calvorin_select(P, 50, 'Reference', Z);
rand('seed', 7);
same(calvorin_select(P, 50, 'Reference', Z), first, 'the same seed, the same survivors');
% Each call draws 2 * N numbers.
rand('seed', 7);
calvorin_select(P, 50, 'Reference', Z);
after = rand();
rand('seed', 7);
drawn = rand(101, 1);
same(after, drawn(101), 'a call draws 2 * N numbers');
% Every row without a niche and nothing to draw: no survivors.
[chosen, rank, d, memory] = calvorin_select(P, 0, 'Reference', Z);
assert(size(chosen), [0 1]);
assert(isinf(d) & rank >= 1);
assert(memory.ideal, Inf(1, 5));
assert(memory.worst, -Inf(1, 5));
assert(memory.extremes, []);

% --- With 'Violation' ----------------------------------------------------------
% Constrained domination decides the fronts, niching the cut.
P = population(60, 3);
Z = calvorin_reference_points(3, 4);
V = [zeros(40, 1); rand(20, 1)];
[chosen, rank] = calvorin_select(P, 45, 'Reference', Z, 'Violation', V);
[~, expected_rank] = calvorin_select(P, 45, 'Violation', V);
same(rank, expected_rank, 'constrained fronts');
same(sort(chosen)(1:40), (1:40)', 'the feasible rows first');
% Every row feasible: the same survivors as without constraints.
rand('seed', 3);
free = calvorin_select(P, 20, 'Reference', Z);
rand('seed', 3);
same(calvorin_select(P, 20, 'Violation', -ones(60, 2), 'Reference', Z), free, 'all feasible');

% --- The example in the help text ----------------------------------------------
names = check_help_example('calvorin_select', 'Example (NSGA-III):', 1e-12);
assert(numel(names) >= 4, 'the example states its results');

% --- Refusals ------------------------------------------------------------------
P = [0 4; 2 2; 4 0; 1 4];
Z = calvorin_reference_points(2, 4);
good = struct('ideal', [0 0], 'worst', [4 4], 'extremes', [4 0; 0 4]);
refusals = {
  {P, 2, 'Reference', single(Z)}, 'reference'
  {P, 2, 'Reference', Z + 1i}, 'reference'
  {P, 2, 'Reference', zeros(0, 2)}, 'reference'
  {P, 2, 'Reference', sparse(Z)}, 'reference'
  {P, 2, 'Reference', {Z}}, 'reference'
  {P, 2, 'Reference', [Z, Z]}, 'referenceColumns'
  {P, 2, 'Reference', [Z; NaN 1]}, 'referenceValue'
  {P, 2, 'Reference', [Z; Inf 1]}, 'referenceValue'
  {P, 2, 'Reference', [Z; -0.5 1]}, 'referenceNegative'
  {P, 2, 'Reference', [Z; 0 0]}, 'referenceZero'
  {P, 2, 'Reference', Z, 'Memory', 3}, 'memoryStruct'
  {P, 2, 'Reference', Z, 'Memory', [good good]}, 'memoryStruct'
  {P, 2, 'Reference', Z, 'Memory', rmfield(good, 'ideal')}, 'memoryIdeal'
  {P, 2, 'Reference', Z, 'Memory', setfield(good, 'ideal', [0 0 0])}, 'memoryIdeal'
  {P, 2, 'Reference', Z, 'Memory', setfield(good, 'ideal', [0 NaN])}, 'memoryIdeal'
  {P, 2, 'Reference', Z, 'Memory', setfield(good, 'ideal', [0 -Inf])}, 'memoryIdeal'
  {P, 2, 'Reference', Z, 'Memory', setfield(good, 'worst', [0 Inf])}, 'memoryWorst'
  {P, 2, 'Reference', Z, 'Memory', setfield(good, 'worst', int8([4 4]))}, 'memoryWorst'
  {P, 2, 'Reference', Z, 'Memory', setfield(good, 'extremes', [4 0])}, 'memoryExtremes'
  {P, 2, 'Reference', Z, 'Memory', setfield(good, 'extremes', [4 0; 0 Inf])}, 'memoryExtremes'
  {P, 2, 'Reference', Z, 'Memory', rmfield(good, 'extremes')}, 'memoryExtremes'
  {P, 2, 'Memory', good}, 'option'
  {P, 2, 'Reference', Z, 'Reference', Z}, 'option'
  {P, 2, 'Reference', Z, 'Crowding', 1}, 'option'
  {P, 2, 'Reference'}, 'inputs'
  {P, 2, 'Reference', Z, 'Violation', NaN(4, 1)}, 'violationNaN'
  {P, 2, 'Reference', Z, 'Violation', ones(3, 1)}, 'violation'
  {P, 5, 'Reference', Z}, 'survivors'
  {single(P), 2, 'Reference', Z}, 'population'
};
for i = 1:rows(refusals)
  [inputs, reason] = refusals{i, :};
  try
    calvorin_select(inputs{:});
    error('test:refused', 'refusal %d (%s) was not refused', i, reason);
  catch failure
    same(failure.identifier, ['calvorin:select:' reason], sprintf('refusal %d', i));
  end
end
try
  [a, b, c, d, e] = calvorin_select(P, 2, 'Reference', Z);
  error('test:refused', 'five outputs were not refused');
catch failure
  assert(failure.identifier, 'calvorin:select:outputs');
end
% A rand of the user's that shadows the host's is held to numbers in [0, 1]:
% the niching indexes by them.
shadow = fullfile(scratch, 'shadow');
if ~exist(shadow, 'dir')
  mkdir(shadow);
end
quiet = warning('off', 'Octave:shadowed-function');
for c = {'-ones(varargin{:})', 'NaN(varargin{:})', 'zeros(1, 1)'}
  file = fopen(fullfile(shadow, 'rand.m'), 'w');
  fprintf(file, 'function r = rand(varargin)\n  r = %s;\nend\n', c{1});
  fclose(file);
  addpath(shadow);
  try
    calvorin_select(P, 2, 'Reference', Z);
    rmpath(shadow);
    error('test:refused', 'a rand giving %s was not refused', c{1});
  catch failure
    rmpath(shadow);
    same(failure.identifier, 'calvorin:select:rand', ['a rand giving ' c{1}]);
  end
end
warning(quiet);
delete(fullfile(shadow, 'rand.m'));
% An empty extremes, any empty shape, is a memory before its first generation.
[~, ~, ~, memory] = calvorin_select(P, 2, 'Reference', Z, 'Memory', setfield(good, 'extremes', zeros(0, 2)));
assert(memory.extremes, [4 0; 0 4]);
