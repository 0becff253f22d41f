function check_fronts(P, fronts)
% CHECK_FRONTS  The fronts satisfy the definition, for a population without
% NaN: they partition the rows; no row of front k is dominated by a row of
% front k or later; every row of front k > 1 is dominated by a row of front
% k - 1.
  N = rows(P);
  level = zeros(N, 1);
  for k = 1:numel(fronts)
    assert(isempty(fronts{k}) || all(level(fronts{k}) == 0), 'a row stands in two fronts');
    level(fronts{k}) = k;
  end
  assert(all(level > 0), 'a row stands in no front');
  for c = 1:N
    dominators = find(all(P <= P(c, :), 2) & any(P < P(c, :), 2));
    assert(all(level(dominators) < level(c)), sprintf('row %d is dominated within or behind its front', c));
    if level(c) > 1
      assert(any(level(dominators) == level(c) - 1), sprintf('row %d is not dominated by the front before', c));
    end
  end
end
