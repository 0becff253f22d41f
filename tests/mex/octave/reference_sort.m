function [fronts, count] = reference_sort(P)
% REFERENCE_SORT  The sort written out plainly, to check Calvorin's fronts and
% count: lexicographic presort, then each row in that order placed by the
% sequential search (more than three objectives) or the binary search, with
% the counting rules of the dominance probe. Only for populations without
% NaN: sortrows puts NaN last, where the presort lets it decide nothing. Tied
% rows keep ascending row order in sortrows as in the presort.
  assert(~any(isnan(P(:))), 'reference_sort: the population holds NaN');
  [N, M] = size(P);
  [~, order] = sortrows(P);
  fronts = {order(1)};
  count = 0;
  for i = 2:N
    c = order(i);
    last = numel(fronts);  % 1-based
    if M > 3
      for k = 1:last
        [dominated, n] = probe(P, fronts{k}, c);
        count = count + n;
        if ~dominated
          fronts{k}(end + 1, 1) = c;
          break;
        elseif k == last
          fronts{end + 1, 1} = c;
        end
      end
    else
      lo = -1;  % 0-based front numbers, as the search is stated
      hi = last - 1;
      while true
        mid = floor((lo + hi + 1) / 2);
        [dominated, n] = probe(P, fronts{mid + 1}, c);
        count = count + n;
        if ~dominated
          if mid == lo + 1
            fronts{mid + 1}(end + 1, 1) = c;
            break;
          end
          hi = mid;
        else
          if mid + 1 == hi && hi < last - 1
            fronts{hi + 1}(end + 1, 1) = c;
            break;
          elseif mid == last - 1
            fronts{end + 1, 1} = c;
            break;
          end
          lo = mid;
        end
      end
    end
  end
end

function [dominated, n] = probe(P, members, c)
  dominated = false;
  n = 0;
  for j = numel(members):-1:1
    p = P(members(j), :);
    v = P(c, :);
    if all(p == v)
      return;  % identical: ends the probe, uncounted
    end
    n = n + 1;
    if ~any(p > v)
      dominated = true;
      return;
    end
    if numel(v) == 2
      return;  % two objectives: the newest member decides
    end
  end
end
