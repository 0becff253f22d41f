function [chosen, rank, d] = reference_select(P, n)
% calvorin_select as version 1.1.0 shipped it: the reference
% the MEX-file is tested against (results bit for bit on every input it
% accepts). Its messages are 1.1.0's; only the names of the functions it
% defines and calls changed, so that it shadows none of the shipped ones.

if nargin ~= 2
    error('calvorin_select: two inputs are required, the population P and the number N of survivors');
end
[fronts, ~, ~] = Calvorin(P);
rows = size(P, 1);
if ~isnumeric(n) || ~isreal(n) || ~isscalar(n) || ~(n >= 0 && n <= rows) || n ~= fix(n)
    error('calvorin_select: N must be a whole number from 0 to %d, the number of rows of P', rows);
end
[d, rank] = reference_crowding(P, fronts);

% The rows front by front, each front in ascending row number (the sort is
% stable), so that the whole fronts are a leading part.
[~, by_front] = sort(rank);
ends = cumsum(cellfun('size', fronts, 1));
head = max([0; ends(ends <= n)]);
chosen = by_front(1:head, 1);
if n > head
    cut = by_front(head + 1:ends(find(ends > n, 1)), 1);
    % Ascending order of -d is descending order of d, equal distances
    % staying in ascending row number.
    [~, by_distance] = sort(-d(cut));
    chosen = [chosen; cut(by_distance(1:n - head))];
end
end
