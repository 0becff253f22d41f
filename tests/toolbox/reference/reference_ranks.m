function rank = reference_ranks(fronts)
% calvorin_ranks as version 1.1.0 shipped it: the reference
% the MEX-file is tested against (results bit for bit on every input it
% accepts). Its messages are 1.1.0's; only the names of the functions it
% defines and calls changed, so that it shadows none of the shipped ones.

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
