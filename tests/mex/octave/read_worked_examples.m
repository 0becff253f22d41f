function examples = read_worked_examples(file)
% READ_WORKED_EXAMPLES  The hand-worked sorts of the shared table, as a struct
% array with fields name, P (the population), fronts (a column cell of
% columns of row numbers), comparisons and frontCount. Anything it cannot
% read is an error naming the line, so a slip in the table fails the test
% rather than quietly dropping a case.
  lines = strsplit(fileread(file), "\n");
  examples = struct('name', {}, 'P', {}, 'fronts', {}, 'comparisons', {}, 'frontCount', {});
  for i = 1:numel(lines)
    line = regexprep(lines{i}, '\r$', '');
    where = sprintf('%s:%d', file, i);
    if isempty(strtrim(line)) || line(1) == '#'
      continue;
    end
    [keyword, rest] = strtok(line, ' ');
    rest = strtrim(rest);
    if strcmp(keyword, 'example')
      check_complete(examples, where);
      examples(end + 1) = struct('name', rest, 'P', [], 'fronts', {cell(0, 1)}, 'comparisons', [], 'frontCount', []);
      continue;
    end
    if isempty(examples)
      error('%s: ''%s'' before the first example', where, keyword);
    end
    values = numbers(rest, where);
    switch keyword
      case 'row'
        if ~isempty(examples(end).P) && numel(values) ~= columns(examples(end).P)
          error('%s: rows of different lengths', where);
        end
        examples(end).P(end + 1, :) = values;
      case 'front'
        examples(end).fronts{end + 1, 1} = values(:);
      case {'comparisons', 'frontCount'}
        if ~isscalar(values)
          error('%s: cannot read ''%s''', where, line);
        end
        examples(end).(keyword) = values;
      otherwise
        error('%s: cannot read ''%s''', where, line);
    end
  end
  check_complete(examples, sprintf('%s:%d', file, numel(lines)));
  if isempty(examples)
    error('%s: no examples', file);
  end
end

function check_complete(examples, where)
  if ~isempty(examples)
    last = examples(end);
    if isempty(last.P) || isempty(last.fronts) || isempty(last.comparisons) || isempty(last.frontCount)
      error('%s: ''%s'' lacks its rows, fronts, comparisons or frontCount', where, last.name);
    end
  end
end

% The values of a line as C's strtod reads them; str2double gives NaN for
% what it cannot read, so only a written nan may come out as NaN.
function values = numbers(text, where)
  tokens = regexp(text, '\S+', 'match');
  values = str2double(tokens);
  unread = isnan(values) & cellfun(@isempty, regexpi(tokens, '^[+-]?nan$', 'once'));
  if isempty(tokens) || any(unread) || ~isreal(values)
    error('%s: not a number in ''%s''', where, text);
  end
end
