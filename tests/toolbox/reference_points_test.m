% calvorin_reference_points: the same points as DEAP's uniform_reference_points
% in the same order, its counts, its help example and its refusals.
% Usage: octave-cli reference_points_test.m <toolbox folder> <python with DEAP> <deap_reference_points.py>
[toolbox, python, deap_script] = argv(){1:3};
addpath(toolbox);
assert(~strcmp(python, 'missing'), 'no Python with DEAP was found when this build was configured (Debian: python3-deap)');

function Z = deap(python, script, M, p)
  command = sprintf('"%s" "%s" %d %s', python, script, M, sprintf(' %d', p));
  [status, text] = system(command);
  assert(status, 0, ['DEAP failed: ' text]);
  Z = str2num(text);
end

% One layer and the paper's two, at the sizes its problems use.
for c = {1, 3; 2, 12; 3, 12; 5, 6; 8, 3; 10, 3; 8, [3 2]; 10, [3 2]; 15, [2 1]}'
  [M, p] = c{:};
  Z = calvorin_reference_points(M, p);
  expected = deap(python, deap_script, M, p);
  assert(isequal(Z, expected), sprintf('M = %d, P = %s: not DEAP''s points', M, mat2str(p)));
  count = sum(arrayfun(@(q) nchoosek(q + M - 1, M - 1), p));
  assert(size(Z), [count, M]);
  assert(all(abs(sum(Z, 2) - 1) < 1e-12));
end

% The help text's example gives what it states.
Z = calvorin_reference_points(3, 2);
assert(Z, [0 0 1; 0 0.5 0.5; 0 1 0; 0.5 0 0.5; 0.5 0.5 0; 1 0 0]);
assert(size(calvorin_reference_points(8, [3 2]), 1), 156);
assert(calvorin_reference_points(int8(2), 1), [0 1; 1 0]);

% Refusals, each with its identifier.
refusals = {
  {}, 'calvorin:reference_points:inputs'
  {3}, 'calvorin:reference_points:inputs'
  {0, 3}, 'calvorin:reference_points:objectives'
  {2.5, 3}, 'calvorin:reference_points:objectives'
  {[2 3], 3}, 'calvorin:reference_points:objectives'
  {'a', 3}, 'calvorin:reference_points:objectives'
  {3, 0}, 'calvorin:reference_points:divisions'
  {3, [1 2 3]}, 'calvorin:reference_points:divisions'
  {3, Inf}, 'calvorin:reference_points:divisions'
  {3, []}, 'calvorin:reference_points:divisions'
  {3, true}, 'calvorin:reference_points:divisions'
};
for i = 1:rows(refusals)
  [inputs, identifier] = refusals{i, :};
  try
    calvorin_reference_points(inputs{:});
    error('test:refused', 'case %d was not refused', i);
  catch failure
    assert(failure.identifier, identifier);
  end
end
