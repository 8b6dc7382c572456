# The tests of a cross build (the Windows programs built with mingw-w64 and
# run under Wine by the toolchain's emulator).
#
# GoogleTest: the installed library is built for this machine, so it is built
# here from the sources that Debian's googletest package (a dependency of
# libgtest-dev) installs, with the cross compiler. GTest::gtest and
# GTest::gtest_main then stand for these.
set(MPREMARK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross build")
if(NOT EXISTS ${MPREMARK_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources at ${MPREMARK_GOOGLETEST_SOURCE}: install googletest "
                      "(apt-get install googletest) or set MPREMARK_GOOGLETEST_SOURCE")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${MPREMARK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Under Wine, every test program runs in the ru_RU.UTF-8 locale, which makes
# the system's ANSI code page 1251 (the tests of the fragment in maps that
# declare no code page count on it), and without Wine's debugging messages.
# The locale must exist: localedef -i ru_RU -f UTF-8 ru_RU.UTF-8.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR -1 MPREMARK_EMULATOR_PROGRAM)
  if(MPREMARK_EMULATOR_PROGRAM MATCHES "wine[0-9]*$")
    set(CMAKE_CROSSCOMPILING_EMULATOR
      env LC_ALL=ru_RU.UTF-8 WINEDEBUG=-all ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
endif()
