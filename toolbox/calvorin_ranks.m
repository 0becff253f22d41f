function rank = calvorin_ranks(fronts)
%CALVORIN_RANKS  The front number of every row, from the fronts Calvorin found.
%   RANK = CALVORIN_RANKS(FRONTS) takes FRONTS, the first output of
%   Calvorin, and returns the N-by-1 column RANK in which RANK(r) is the
%   number (1-based) of the front that holds row r: 1 for the rows no row
%   dominates, 2 for the next front, and so on.
%
%   FRONTS must be a column cell array whose cells are double columns of
%   whole numbers that together hold every row number 1 ... N exactly once;
%   anything else is refused with an error.
%
%   Example:
%     P = [1 2; 2 1; 3 3; 4 4];
%     [fronts, count, nfronts] = Calvorin(P);
%     rank = calvorin_ranks(fronts)
%     % rank = [1; 1; 2; 3]
%
%   See also Calvorin, calvorin_crowding, calvorin_select.

if ~iscell(fronts) || ndims(fronts) ~= 2 || size(fronts, 2) ~= 1
    error('calvorin_ranks: FRONTS must be a column cell array, the first output of Calvorin');
end
% The cells are checked with cellfun's built-in tests, which do not call
% back into the interpreter once per cell.
if ~all(cellfun('isclass', fronts, 'double')) || ~all(cellfun('isreal', fronts)) ...
        || ~all(cellfun('ndims', fronts) == 2) || ~all(cellfun('size', fronts, 2) == 1)
    error('calvorin_ranks: every cell of FRONTS must be a real double column of row numbers');
end
sizes = cellfun('size', fronts, 1);
if isempty(fronts)
    rows = zeros(0, 1);
else
    rows = vertcat(fronts{:});
end
N = numel(rows);
if ~all(rows >= 1 & rows <= N & rows == fix(rows))
    error('calvorin_ranks: FRONTS must hold the row numbers 1 to %d, each exactly once', N);
end
if any(accumarray(rows, 1, [N 1]) ~= 1)
    error('calvorin_ranks: FRONTS must hold the row numbers 1 to %d, each exactly once', N);
end

% Front k's members follow those of the fronts before it in ROWS; a mark
% where each front starts, summed up, numbers them (an empty front starts
% where the next one does, and its mark still counts).
starts = cumsum([1; sizes(1:end - 1)]);
starts = starts(starts <= N);
front_of = cumsum(accumarray(starts, 1, [N 1]));
rank = zeros(N, 1);
rank(rows) = front_of;
end

% Tests that Octave's test command runs (test calvorin_ranks), from the
% example above; MATLAB reads them as comments.
%!test
%! [fronts, count, nfronts] = Calvorin([1 2; 2 1; 3 3; 4 4]);
%! assert(calvorin_ranks(fronts), [1; 1; 2; 3]);
%!assert(calvorin_ranks({[2; 3]; 1; zeros(0, 1)}), [2; 1; 1])
%!error <column cell array> calvorin_ranks({1, 2})
%!error <the row numbers 1 to 2, each exactly once> calvorin_ranks({1; 1})
