# macOS 11+ on Apple silicon with clang and ld64.lld, without an SDK, as for
# the Intel build.
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(CMAKE_SYSTEM_VERSION 20)  # Darwin 20 is macOS 11
set(CALVORIN_MACOS_TARGET arm64-apple-macos11)
set(CMAKE_OSX_ARCHITECTURES arm64)
set(CMAKE_OSX_DEPLOYMENT_TARGET 11.0)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-macos.cmake)
