function [d, rank] = reference_crowding(P, fronts)
% calvorin_crowding as version 1.1.0 shipped it: the reference
% the MEX-file is tested against (results bit for bit on every input it
% accepts). Its messages are 1.1.0's; only the names of the functions it
% defines and calls changed, so that it shadows none of the shipped ones.

rank = reference_ranks(fronts);
N = numel(rank);
if ~isa(P, 'double') || ~isreal(P) || issparse(P) || ndims(P) ~= 2 || size(P, 2) < 1
    error('calvorin_crowding: P must be a real, full double matrix with at least one column');
end
if size(P, 1) ~= N
    error('calvorin_crowding: P has %d rows but FRONTS holds %d row numbers', size(P, 1), N);
end

% Every front at once: per objective, the rows in order of the value
% (a stable sort, so equal values keep ascending row number), then in
% order of a group key that sets each front's NaN apart from its numbers
% (again stable). Each group is then one contiguous run, its members in
% order of the objective.
d = zeros(N, 1);
for m = 1:size(P, 2)
    [~, by_value] = sort(P(:, m));
    unknown = isnan(P(by_value, m));
    [group, by_group] = sort(2 * rank(by_value) + unknown);
    order = by_value(by_group);
    x = P(order, m);
    known = ~unknown(by_group);
    first = [true; group(2:end) ~= group(1:end - 1)];
    last = [group(1:end - 1) ~= group(2:end); true];
    run_of = cumsum(first);
    low = x(first);
    high = x(last);
    low = low(run_of);
    high = high(run_of);

    inner = find(~first & ~last & known & high ~= low);
    previous = x(inner - 1);
    next = x(inner + 1);
    span = high(inner) - low(inner);
    share = zeros(size(inner));
    finite = isfinite(span);
    share(finite) = (next(finite) - previous(finite)) ./ span(finite);
    % A finite range beyond the largest double: halved values do not
    % overflow.
    wide = ~finite & isfinite(low(inner)) & isfinite(high(inner));
    share(wide) = (next(wide) / 2 - previous(wide) / 2) ./ (high(inner(wide)) / 2 - low(inner(wide)) / 2);
    % An infinite range: only the infinite parts of the values count.
    endless = ~finite & ~wide;
    reach = @(v) sign(v) .* isinf(v);
    share(endless) = (reach(next(endless)) - reach(previous(endless))) ...
        ./ (reach(high(inner(endless))) - reach(low(inner(endless))));
    d(order(inner)) = d(order(inner)) + share;
    d(order((first | last) & known)) = Inf;
end
end
