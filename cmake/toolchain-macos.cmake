# What both macOS builds share; the processor's toolchain file sets the
# target first. Sources see only the compiler's own headers, and links go
# against our text stubs.
set(CMAKE_SYSTEM_NAME Darwin)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${CALVORIN_MACOS_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${CALVORIN_MACOS_TARGET})
set(CMAKE_OSX_SYSROOT "")

# Keep the build host's own C headers out: only the compiler's resource
# headers (stddef.h, stdint.h) are searched.
set(CMAKE_C_FLAGS_INIT -nostdlibinc)
set(CMAKE_CXX_FLAGS_INIT -nostdlibinc)

# CMake hands the compile flags to the link too, where -nostdlibinc is unused.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wno-unused-command-line-argument")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -Wno-unused-command-line-argument")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wno-unused-command-line-argument")

# Nothing links without libSystem, so the compiler checks build archives only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
