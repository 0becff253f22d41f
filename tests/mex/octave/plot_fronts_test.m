% examples/plot_fronts.m writes a PNG image of the example population's fronts.
% Usage: octave-cli plot_fronts_test.m <folder holding Calvorin.mex> <examples folder> <image>
[folder, examples, image] = argv(){1:3};
addpath(folder);
addpath(examples);
if exist(image, 'file')
  delete(image);
end
plot_fronts(load(fullfile(examples, 'population.txt')), image);
file = fopen(image, 'r');
signature = fread(file, 8, 'uint8')';
fclose(file);
assert(signature, [137 80 78 71 13 10 26 10]);
info = dir(image);
assert(info.bytes > 10000);
