function names = check_help_example(name, heading, tolerance)
% CHECK_HELP_EXAMPLE  Runs the example that follows the line HEADING (default
% 'Example:') in NAME's help text and holds every result its comment lines
% state ("% x = value", several to a line) to what the code gives: equal, or
% within the absolute TOLERANCE when one is given. Returns the names stated.
  if nargin < 2
    heading = 'Example:';
  end
  if nargin < 3
    tolerance = 0;
  end
  lines = strtrim(strsplit(get_help_text(name), "\n", 'CollapseDelimiters', false));
  at = find(strcmp(lines, heading), 1);
  assert(~isempty(at), [name ': the help text has no "' heading '"']);
  block = lines(at + 1:end);
  block = block(1:find([cellfun(@isempty, block), true], 1) - 1);
  stated = strncmp(block, '%', 1);
  claims = regexprep(block(stated), '^%\s*', '');
  assert(~isempty(claims) && any(~stated), [name ': the example states no results']);
  names = regexp(strjoin(claims, ' '), '([\w.]+)\s*=', 'tokens');
  names = unique(cellfun(@(t) t{1}, names, 'UniformOutput', false));
  got = values_after(strjoin(block(~stated), "\n"), names);
  claimed = values_after(strjoin(claims, "\n"), names);
  for i = 1:numel(names)
    what = sprintf('%s: its example, %s', name, names{i});
    if tolerance > 0
      try
        assert(got{i}, claimed{i}, tolerance);
      catch failure
        error('%s\n%s', what, failure.message);
      end
    else
      assert_equal(got{i}, claimed{i}, what);
    end
  end
end

function values = values_after(example_code, stated_names)
% The values of the names once the code has run, in a workspace of its own.
  evalc(example_code);
  values = cellfun(@eval, stated_names, 'UniformOutput', false);
end
