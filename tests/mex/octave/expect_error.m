function expect_error(message, outputs, varargin)
% EXPECT_ERROR  Calvorin(varargin{:}) asked for OUTPUTS outputs must fail with
% MESSAGE, which Octave reports behind the function's name.
  try
    switch outputs
      case 0
        Calvorin(varargin{:});
      case 1
        a = Calvorin(varargin{:});
      case 2
        [a, b] = Calvorin(varargin{:});
      case 3
        [a, b, c] = Calvorin(varargin{:});
      case 4
        [a, b, c, d] = Calvorin(varargin{:});
    end
  catch failure
    assert(failure.message, ['Calvorin: ' message]);
    return;
  end
  error('Calvorin with %d inputs and %d outputs did not fail; expected "%s"', ...
        numel(varargin), outputs, message);
end
