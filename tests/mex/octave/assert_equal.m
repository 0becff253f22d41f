function assert_equal(observed, expected, what)
% ASSERT_EQUAL  assert(observed, expected) that names the case when it fails.
% (Octave's assert(observed, expected, text) would read text as a tolerance.)
  try
    assert(observed, expected);
  catch failure
    error('%s\n%s', what, failure.message);
  end
end
