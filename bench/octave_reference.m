function folder = octave_reference(source)
% FOLDER = OCTAVE_REFERENCE(SOURCE) puts 1.1.0's .m functions, kept in the
% folder SOURCE, on the path under other names, so that they can be timed
% in the same Octave beside the MEX-files that replace them: each
% calvorin_NAME becomes v110_calvorin_NAME, in the file names and in the
% calls between them (they still call the Calvorin MEX-file). FOLDER is the
% new temporary folder that holds them; remove it with rmdir(FOLDER, 's').
files = dir(fullfile(source, 'calvorin_*.m'));
if isempty(files)
  error('octave_reference: no calvorin_*.m in %s', source);
end
folder = tempname();
mkdir(folder);
for k = 1:numel(files)
  text = fileread(fullfile(source, files(k).name));
  text = regexprep(text, '(?<![A-Za-z0-9_])calvorin_', 'v110_calvorin_');
  out = fopen(fullfile(folder, ['v110_' files(k).name]), 'w');
  fputs(out, text);
  fclose(out);
end
addpath(folder);
end
