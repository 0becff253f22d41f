function prefix = private_packages(scratch)
% PRIVATE_PACKAGES  Empties SCRATCH and points pkg at a prefix and package
% lists inside it, so that the package lists of this machine and user are
% neither read nor written. Returns the prefix.
  confirm_recursive_rmdir(false);
  if exist(scratch, 'dir')
    rmdir(scratch, 's');
  end
  prefix = fullfile(scratch, 'prefix');
  mkdir(prefix);
  pkg('prefix', prefix, prefix);
  pkg('local_list', fullfile(prefix, 'octave_packages'));
  pkg('global_list', fullfile(scratch, 'global_packages'));
end
