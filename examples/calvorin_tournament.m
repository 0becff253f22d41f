function [winners, pairs] = calvorin_tournament(P, d, name, V)
%CALVORIN_TOURNAMENT  NSGA-II's binary tournaments, as Deb's NSGA-II code plays them.
%   WINNERS = CALVORIN_TOURNAMENT(P, D) takes a population P (N-by-M, one
%   row per solution, one column per objective, every objective minimised,
%   N even) and D, the crowding distance of every row (for survivors, the
%   third output of calvorin_select at the rows it chose), and returns the
%   N-by-1 column WINNERS of the row numbers of N tournament winners, the
%   parents of the next generation.
%   WINNERS = CALVORIN_TOURNAMENT(P, D, 'Violation', V) plays by
%   constrained dominance, V being the N-by-K constraint values that
%   calvorin_select takes.
%   [WINNERS, PAIRS] = CALVORIN_TOURNAMENT(...) also returns the N-by-2
%   row numbers of the two players of each tournament: WINNERS(k) is one of
%   PAIRS(k, :).
%
%   Every row plays exactly twice: the rows are put in two random orders,
%   and each order is taken two by two, so that the first N/2 tournaments
%   come from the first order and the rest from the second. In each, a row
%   that dominates the other wins; otherwise the larger crowding distance
%   wins; otherwise a coin decides. Dominance is Calvorin's: a row
%   dominates another when it is greater in no objective and not equal in
%   all (a NaN stops nothing and equals nothing). With V, a row's
%   violation is the sum of its positive entries (0 is feasible, NaN is
%   refused), and the rule becomes NSGA-II's constrained dominance: a
%   feasible row dominates an infeasible one, of two infeasible rows the
%   smaller violation dominates (equal violations leave it to the crowding
%   distance), and two feasible rows compare as above. Unlike a tournament
%   on the rank, two rows of different fronts neither of which dominates
%   the other go to the crowding distance, as in NSGA-II's own code.
%
%   Deb's NSGA-II code (revision 1.1.6 of its C implementation) plays the
%   same tournaments and crosses the winners of tournaments 2k-1 and 2k,
%   as calvorin_sbx crosses rows 2k-1 and 2k of WINNERS.
%
%   Example:
%     P = [1 1; 2 2; 3 3; 4 4];  % each row dominates the rows below it
%     winners = calvorin_tournament(P, zeros(4, 1));
%     best = [sum(winners == 1), sum(winners == 4)];
%     winners = calvorin_tournament(P, zeros(4, 1), 'Violation', [3; 0; 0; 1]);
%     feasible = [sum(winners == 2), sum(winners == 1)];
%     % best = [2 0]
%     % feasible = [2 0]
%
%   A generation of NSGA-II, with the functions beside this one:
%     parents = X(calvorin_tournament(F, d), :);
%     offspring = calvorin_mutate(calvorin_sbx(parents, lb, ub), lb, ub);
%
%   See also calvorin_select, calvorin_sbx, calvorin_mutate.

if nargin ~= 2 && nargin ~= 4
    error('calvorin:tournament:inputs', ...
          'calvorin_tournament: the inputs are P and D, then optionally ''Violation'' and V');
end
if ~isnumeric(P) || ~isreal(P) || ndims(P) ~= 2 || mod(size(P, 1), 2) ~= 0
    error('calvorin:tournament:population', ...
          'calvorin_tournament: P must be a real matrix with an even number of rows');
end
rows = size(P, 1);
if ~isnumeric(d) || ~isreal(d) || numel(d) ~= rows
    error('calvorin:tournament:distance', ...
          'calvorin_tournament: D must hold a real crowding distance for each of the %d rows of P', rows);
end
violation = zeros(rows, 1);
if nargin == 4
    if ~ischar(name) || ~strcmpi(name, 'Violation')
        error('calvorin:tournament:option', 'calvorin_tournament: the third input must be ''Violation''');
    end
    if ~isa(V, 'double') || ~isreal(V) || ndims(V) ~= 2 || size(V, 1) ~= rows
        error('calvorin:tournament:violation', ...
              'calvorin_tournament: V must be a real double matrix of %d rows, one for each row of P', rows);
    end
    if any(isnan(V(:)))
        error('calvorin:tournament:violationNaN', ...
              'calvorin_tournament: V holds NaN: every constraint value must be a number');
    end
    violation = sum(max(V, 0), 2);
end

first = randperm(rows);
second = randperm(rows);
pairs = [first(1:2:end), second(1:2:end); first(2:2:end), second(2:2:end)]';
a = pairs(:, 1);
b = pairs(:, 2);
% NSGA-II's constrained dominance, each way, of every pair at once.
[Pa, Pb, va, vb] = deal(P(a, :), P(b, :), violation(a), violation(b));
feasible = va == 0 & vb == 0;
differ = any(Pa ~= Pb, 2);
a_dominates = feasible & ~any(Pa > Pb, 2) & differ | va < vb;
% Only with NaN can both dominate: then neither decides.
undecided = a_dominates == (feasible & ~any(Pb > Pa, 2) & differ | vb < va);
d = d(:);
coin = rand(size(a)) <= 0.5;
take_a = ~undecided & a_dominates | undecided & (d(a) > d(b) | ~(d(b) > d(a)) & coin);
winners = b;
winners(take_a) = a(take_a);
end
