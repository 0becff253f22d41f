function check_worked_examples(table)
% CHECK_WORKED_EXAMPLES  The Calvorin on the path gives every build's result
% for the hand-worked sorts of the shared table (read_worked_examples): edge
% cases of the gateway, the dominance probe and both front searches.
  examples = read_worked_examples(table);
  % Read as +0, the table's -0 would leave its case testing nothing.
  zero = examples(strcmp({examples.name}, 'negative zero equals zero'));
  assert(numel(zero) == 1 && 1 / zero.P(2, 1) == -Inf, 'the table''s -0 does not reach Calvorin as -0');
  for i = 1:numel(examples)
    example = examples(i);
    what = sprintf('%s, %s', example.name, mat2str(example.P));
    [fronts, count, nfronts] = Calvorin(example.P);
    same_fronts(fronts, example.fronts, what);
    assert_equal(count, example.comparisons, what);
    assert_equal(nfronts, example.frontCount, what);
  end
end
