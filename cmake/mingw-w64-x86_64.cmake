# Cross-building mpremark for 64-bit Windows on Debian with mingw-w64:
#   apt-get install g++-mingw-w64-x86-64-posix wine64 wine
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs link the C and C++ run-time libraries and the threads library
# statically, so each .exe runs alone on a Windows machine. ctest runs the
# tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MPREMARK_MINGW_PREFIX x86_64-w64-mingw32)
# The "posix" flavour of the compilers: std::thread and std::mutex.
set(CMAKE_C_COMPILER ${MPREMARK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MPREMARK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MPREMARK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MPREMARK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the programs' headers: the same sources give the same
# bytes (scripts/release builds a release twice to show it).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

find_program(MPREMARK_WINE NAMES wine wine64)
if(MPREMARK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MPREMARK_WINE})
endif()
