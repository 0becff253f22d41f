function same_fronts(P, observed, expected, what)
% SAME_FRONTS  The fronts must match member for member, except that rows with
% identical values (NaN included) may stand in either order: the platform's
% sort decides that. Each row is replaced by the first row identical to it.
  assert(iscell(observed) && iscolumn(observed), [what ': fronts are not a column cell array']);
  assert_equal(numel(observed), numel(expected), [what ': number of fronts']);
  first = zeros(rows(P), 1);
  for r = 1:rows(P)
    for s = 1:r
      if isequaln(P(s, :), P(r, :))
        first(r) = s;
        break;
      end
    end
  end
  for k = 1:numel(expected)
    assert_equal(first(observed{k}), first(expected{k}(:)), [what sprintf(': front %d', k)]);
  end
end
