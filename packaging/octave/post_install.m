function post_install(desc)
% Octave reads a MEX-file's help text from the .m file beside it, and pkg
% installs the MEX-file apart from the files of inst/: the help text moves
% beside it.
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
  [moved, message] = movefile(fullfile(desc.dir, 'Calvorin.m'), mex_dir);
  if ~moved
    error('calvorin: cannot move the help text beside Calvorin.mex: %s', message);
  end
end
