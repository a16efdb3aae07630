# Shared part of the MinGW-w64 toolchain files; the including file sets
# BRELLUM_MINGW_TRIPLET (x86_64-w64-mingw32 or i686-w64-mingw32) first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

# The posix thread variants: std::thread and friends need them with GCC 12.
set(CMAKE_C_COMPILER ${BRELLUM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRELLUM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BRELLUM_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRELLUM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Executables and DLLs carry their runtime inside, so nothing has to be shipped
# beside them (no libstdc++, libgcc or winpthread DLLs).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${BRELLUM_MINGW_EXE_LINK_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# GCC 12 reports overlaps that cannot happen inside libstdc++'s std::string code once it
# is inlined at -O3 on 32-bit targets (GCC bug 105329); the warning says nothing there.
set(CMAKE_CXX_FLAGS_INIT "${BRELLUM_MINGW_ARCH_FLAGS} -Wno-restrict")
