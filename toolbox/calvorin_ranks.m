function rank = calvorin_ranks(fronts)
%CALVORIN_RANKS  The front number of every row, from the fronts Calvorin found.
%   RANK = CALVORIN_RANKS(FRONTS) takes FRONTS, the first output of
%   Calvorin, and returns the N-by-1 column RANK in which RANK(r) is the
%   number (1-based) of the front that holds row r: 1 for the rows no row
%   dominates, 2 for the next front, and so on.
%
%   FRONTS may also be fronts of your own: a column cell array whose cells
%   are real double columns (full or sparse) of whole numbers that together
%   hold every row number 1 ... N exactly once, in any order. A cell holding
%   an empty column, zeros(0, 1), is a front without members: it still
%   takes its number, so the fronts after it are numbered as if it held
%   rows. No fronts at all, cell(0, 1), give RANK = zeros(0, 1).
%
%   Errors, each with its identifier:
%     calvorin:ranks:fronts   FRONTS is not a column cell array
%     calvorin:ranks:front    a cell is not a real double column ([] is not)
%     calvorin:ranks:rows     the cells do not hold 1 ... N exactly once
%     calvorin:ranks:inputs, calvorin:ranks:outputs
%                             not one input, or more than one output
%
%   Example:
%     P = [1 2; 2 1; 3 3; 4 4];
%     [fronts, count, nfronts] = Calvorin(P);
%     rank = calvorin_ranks(fronts)
%     % rank = [1; 1; 2; 3]
%
%   calvorin_ranks is a MEX-file; this file holds its help text.
%
%   See also Calvorin, calvorin_crowding, calvorin_select.

error('calvorin:ranks:mexfile', ...
      'calvorin_ranks: the MEX-file calvorin_ranks.%s must stand beside this file', mexext);
end
