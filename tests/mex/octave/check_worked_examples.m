function check_worked_examples()
% CHECK_WORKED_EXAMPLES  The Calvorin on the path gives every build's result
% for the worked examples: edge cases of the gateway, the dominance probe and
% both front searches. One row per case: population, fronts, comparison
% count, number of fronts.
  examples = {
    % edge cases of the gateway
    [5 7 9],                        {1},                     0,  1
    3,                              {1},                     0,  1
    [1 1; 2 2],                     {1; 2},                  1,  2
    [1 1 1 1; 2 2 2 2],             {1; 2},                  1,  2
    [1 2; 2 1],                     {[1; 2]},                1,  1
    [2 1; 1 2],                     {[2; 1]},                1,  1
    [1 2; 2 1; 3 3],                {[1; 2]; 3},             2,  2
    % the dominance probe
    [0 3 0; 1 2 0; 2 1 0; 3 0.5 0], {[1; 2; 3; 4]},          6,  1
    [0 3 0 0; 1 2 0 0; 2 1 0 0; 3 0.5 0 0], {[1; 2; 3; 4]},  6,  1
    [0 3; 1 2; 2 1; 3 0.5],         {[1; 2; 3; 4]},          3,  1
    [0 3 0; 1 2 0; 1 2 0],          {[1; 2; 3]},             1,  1
    [1 2; 1 2],                     {[1; 2]},                0,  1
    [1 5 9; 2 2 2; 3 3 3],          {[1; 2]; 3},             2,  2
    [1 1 1; 2 0 5; 3 3 3],          {[1; 2]; 3},             3,  2
    [1 NaN 1; 2 2 2],               {1; 2},                  1,  2
    [NaN 1; NaN 1],                 {1; 2},                  1,  2
    [0 1; -0 1],                    {[1; 2]},                0,  1
    [5 5 5 5; 1 1 1 1; 5 5 5 5; 5 5 5 5], {2; [1; 3; 4]},    3,  2
    % the sequential search
    repmat([2 7 1 8], 5, 1),        {(1:5)'},                0,  1
    [1 1 1 1; 2 2 2 2; 3 3 3 3; 4 4 4 4], {1; 2; 3; 4},      6,  4
    [4 4 4 4; 3 3 3 3; 2 2 2 2; 1 1 1 1], {4; 3; 2; 1},      6,  4
    [1 2 3 4; 2 1 4 3; 3 4 1 2; 4 3 2 1], {(1:4)'},          6,  1
    [1 4 2 3; 2 2 2 2; 3 5 3 4; 1 4 2 3; 4 1 1 1; 5 5 5 5], {[1; 4; 2; 5]; 3; 6}, 8, 3
    [0 0 0 0 0; 1 1 1 1 1; 2 2 2 2 2; 3 0 0 0 0; 1 1 1 1 1; 3 3 3 3 3], {1; [2; 5; 4]; 3; 6}, 10, 4
    [1 NaN 1 1; 1 NaN 1 1],         {1; 2},                  1,  2
    % the binary search
    [1; 2; 3; 3],                   {1; 2; [3; 4]},          4,  3
    [1 8; 2 10; 3 12; 4 9; 5 11; 6 13; 7 1], {[1; 7]; [2; 4]; [3; 5]; 6}, 11, 4
    [1 5 5; 2 1 6; 3 6 1; 4 6 6; 5 2 7; 6 7 7; 7 6 2], {[1; 2; 3]; [4; 5; 7]; 6}, 12, 3
    [10 20; 11 21; 12 22; 13 23; 14 24; 15 22; 16 21; 17 19], {[1; 8]; 2; [3; 7]; [4; 6]; 5}, 15, 5
    % NaN everywhere: no two rows are identical, the first dominates the second
    [NaN NaN; NaN NaN],             {1; 2},                  1,  2
  };
  for i = 1:rows(examples)
    [P, expected, expectedCount, expectedFronts] = examples{i, :};
    what = sprintf('example %d, %s', i, mat2str(P(:, :)));
    [fronts, count, nfronts] = Calvorin(P);
    same_fronts(fronts, expected, what);
    assert_equal(count, expectedCount, what);
    assert_equal(nfronts, expectedFronts, what);
  end
end
