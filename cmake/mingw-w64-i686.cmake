# Cross-compiling for Windows on i686 with MinGW-w64 (Debian's g++-mingw-w64-i686-posix):
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
# Doubles in SSE2 registers, as on x86_64: each stored quantity is rounded to a double
# where the code says so, with no excess x87 precision; long double stays 80-bit x87.
set(BRELLUM_MINGW_ARCH_FLAGS "-msse2 -mfpmath=sse")
# Large-address-aware: on 64-bit Windows the process gets 4 GB of addresses instead of
# 2 GB, room for the outline of a track of several million points.
set(BRELLUM_MINGW_EXE_LINK_FLAGS "-Wl,--large-address-aware")
set(BRELLUM_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
