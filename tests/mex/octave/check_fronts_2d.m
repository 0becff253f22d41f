function check_fronts_2d(P, fronts)
% CHECK_FRONTS_2D  CHECK_FRONTS for two objectives without ties, in
% O(N log N): within a front, the rows sorted by the first objective fall
% strictly in the second; every row of front k > 1 has a row of front k - 1
% that is no greater in the first objective and smaller in the second. The
% two together make the fronts the layers of the definition.
  N = rows(P);
  members = vertcat(fronts{:});
  assert_equal(sort(members), (1:N)', 'the fronts do not partition the rows');
  previous = [];
  for k = 1:numel(fronts)
    [x, along] = sort(P(fronts{k}, 1));
    y = P(fronts{k}(along), 2);
    assert(all(diff(y) < 0), sprintf('front %d holds a dominated row', k));
    if k > 1
      % the row of front k - 1 with the largest first objective not above x
      at = lookup(previous(:, 1), x);
      assert(all(at > 0), sprintf('a row of front %d is dominated by no row of front %d', k, k - 1));
      assert(all(previous(at, 2) < y), sprintf('a row of front %d is dominated by no row of front %d', k, k - 1));
    end
    previous = [x, y];
  end
end
