# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers, the
# POSIX thread model (std::thread and std::mutex need it), and runs the
# built test programs under Wine through scripts/wine-run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELMIC_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELMIC_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELMIC_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VELMIC_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${VELMIC_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VELMIC_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${VELMIC_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program stands alone: the C++ runtime, libgcc and winpthreads are
# linked in, so nothing but Windows' own DLLs is needed beside the .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

get_filename_component(VELMIC_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMIC_SOURCE_ROOT}/scripts/wine-run)
