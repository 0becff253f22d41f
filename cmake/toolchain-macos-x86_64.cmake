# macOS 10.9+ on Intel with clang and ld64.lld, without an SDK.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_SYSTEM_VERSION 13)  # Darwin 13 is macOS 10.9
set(CALVORIN_MACOS_TARGET x86_64-apple-macos10.9)
set(CMAKE_OSX_ARCHITECTURES x86_64)
set(CMAKE_OSX_DEPLOYMENT_TARGET 10.9)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-macos.cmake)
