function same_fronts(observed, expected, what)
% SAME_FRONTS  The fronts must match member for member, in order: the presort
% keeps tied rows (NaN rows included) in ascending row order, so a correct
% sort leaves no choice.
  assert(iscell(observed) && iscolumn(observed), [what ': fronts are not a column cell array']);
  if numel(observed) ~= numel(expected)
    error('%s: %d fronts, expected %d', what, numel(observed), numel(expected));
  end
  for k = 1:numel(expected)
    front = observed{k};
    if ~isa(front, 'double') || ~iscolumn(front)
      error('%s: front %d is a %d-by-%d %s, not a double column', what, k, rows(front), columns(front), class(front));
    end
    if ~isequal(front, expected{k}(:))
      error('%s: front %d is %s, expected %s', what, k, mat2str(front), mat2str(expected{k}(:)));
    end
  end
end
