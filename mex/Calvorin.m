%CALVORIN Sort a population into Pareto fronts (non-dominated sorting).
%   [FRONTS, COUNT, NFRONTS] = CALVORIN(P) sorts the rows of P into Pareto
%   fronts. Each row of P is one solution and each column one objective;
%   every objective is minimised.
%
%   Input:
%     P        real double matrix, N-by-M with N >= 1 rows and M >= 1
%              columns, full (not sparse), of two dimensions.
%
%   Outputs:
%     FRONTS   NFRONTS-by-1 cell array. FRONTS{1} lists the rows that no
%              row dominates; FRONTS{k} lists the rows that no row outside
%              FRONTS{1..k-1} dominates and some row of FRONTS{k-1} does.
%              Each cell is a double column of 1-based row numbers of P, in
%              the order in which the sort placed them.
%     COUNT    the number of dominance comparisons the sort made (double).
%     NFRONTS  the number of fronts (double).
%
%   Row a dominates row b when a is nowhere greater than b and the two are
%   not equal in every objective. A NaN never decides a comparison.
%
%   Errors:
%     "Only one input is required."      not exactly one input
%     "Three outputs are required."      not exactly three outputs
%     "There is error in input matrix!"  P is not a real, full, two-
%                                        dimensional double matrix with at
%                                        least one row and column
%   When memory runs out, MATLAB (or Octave) ends the call with its own
%   error, and frees everything the call had taken.
%
%   Example:
%     P = [1 2; 2 1; 3 3];
%     [fronts, count, nfronts] = Calvorin(P)
%     % fronts = {[1; 2]; 3}, count = 2, nfronts = 2
%
%   Calvorin is a MEX-file; this file holds only its help text.
