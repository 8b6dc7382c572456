# How mpremark is packaged.
#
# On Windows: a ZIP archive made by CPack (cmake/WindowsPackage.cmake).
#
# Elsewhere the licence goes with the installed documents. The Debian
# packages mpremark (the command) and mpremark-gui (the window) are built
# from debian/ with debhelper, which runs this build and `cmake --install`:
#   dpkg-buildpackage -us -uc -b
# (scripts/check-package builds, checks, installs and tests them).
if(WIN32)
  include(cmake/WindowsPackage.cmake)
  return()
endif()

install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
