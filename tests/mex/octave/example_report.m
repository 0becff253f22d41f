function [lines, picture] = example_report(example, image)
% EXAMPLE_REPORT  What an example prints, a line a cell, when EXAMPLE (a
% function handle that runs it, drawing into IMAGE) is called for no
% outputs, and the picture it drew (empty when it drew none). IMAGE is
% deleted first, so that an old picture cannot pass for a new one.
  if exist(image, 'file')
    delete(image);
  end
  lines = strsplit(strtrim(evalc('example()')), "\n");
  picture = [];
  if exist(image, 'file')
    picture = imread(image);
  end
end
