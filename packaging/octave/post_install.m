function post_install(desc)
% Octave reads a MEX-file's help text from the .m file beside it, and pkg
% installs the MEX-files apart from the files of inst/: each MEX-file's help
% text moves beside it, where it also yields to the MEX-file.
  arch = [__octave_config_info__('canonical_host_type'), '-', ...
          __octave_config_info__('api_version')];
  mex_dir = fullfile(desc.archprefix, arch);
  if ~exist(fullfile(mex_dir, 'Calvorin.mex'), 'file')
    % An Octave whose pkg names the folder otherwise.
    found = glob(fullfile(desc.archprefix, '*', 'Calvorin.mex'));
    if numel(found) ~= 1
      error('calvorin: cannot tell where pkg installed Calvorin.mex');
    end
    mex_dir = fileparts(found{1});
  end
  built = dir(fullfile(mex_dir, '*.mex'));
  for k = 1:numel(built)
    [~, name] = fileparts(built(k).name);
    [moved, message] = movefile(fullfile(desc.dir, [name '.m']), mex_dir);
    if ~moved
      error('calvorin: cannot move the help text beside %s.mex: %s', name, message);
    end
  end
end
