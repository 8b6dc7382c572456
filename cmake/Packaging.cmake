# Packages of mpremark, made by CPack from what `cmake --install` installs:
#   cmake --build build --target package
# gives build/mpremark_VERSION_ARCH.deb: the command and its manual page, and
# the window with its desktop entry and icons when it is built. Its
# dependencies on the C++ runtime and Qt's libraries are computed from the
# programs (dpkg-shlibdeps, in Debian's package dpkg-dev).

# On Windows: a ZIP archive instead.
if(WIN32)
  include(cmake/WindowsPackage.cmake)
  return()
endif()

# The documents Debian asks of every package, in the package's doc folder.
if(MPREMARK_GZIP)
  set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND ${MPREMARK_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(mpremark_changelog ALL DEPENDS ${changelog_gz})
  install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME mpremark)
set(CPACK_PACKAGE_VENDOR "the mpremark developers")
set(CPACK_PACKAGE_CONTACT "mpremark developers <maintainers@users.noreply.c-seed-e4bd3bb6.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "mpremark edits map source files in the Polish map format (.mp), the text\n"
  "files that GPS map makers compile into maps. It moves one kind of\n"
  "attribute line of the map's objects (the lines that hold a fragment such\n"
  "as Nas= or KOATUU=) into comment lines just before each object, and back\n"
  "into the objects. The input is never changed: the result is a new file\n"
  "beside it. The package holds the command mpremark, for scripted map\n"
  "builds, and the small window mpremark-gui.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Files and folders root owns, with the usual modes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

include(CPack)
