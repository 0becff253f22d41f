# Read by cpack for every archive. The release archives hold one folder that
# their install rules name; the source archive holds its own top folder.
if(CPACK_PACKAGE_FILE_NAME MATCHES "-source$")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
