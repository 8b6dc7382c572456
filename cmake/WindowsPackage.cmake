# The Windows package, made by CPack from what `cmake --install` installs:
#   cmake --build build-win --target package
# gives build-win/mpremark-VERSION-win64.zip: a folder of that name with
# mpremark.exe and mpremark-gui.exe (linked statically: they need no DLL
# beside them), the read-me and the licence as Windows text files (CR LF;
# the read-me in UTF-8 with its byte order mark, for Notepad), and the
# sample map. The installer (installer/mpremark.nsi) installs the same
# files.
set(MPREMARK_WINDOWS_TEXT ${CMAKE_CURRENT_BINARY_DIR}/windows-text)
file(READ ${PROJECT_SOURCE_DIR}/installer/README.txt readme)
string(REPLACE "@VERSION@" "${PROJECT_VERSION}" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${MPREMARK_WINDOWS_TEXT}/README.txt "${byte_order_mark}${readme}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${MPREMARK_WINDOWS_TEXT}/LICENSE.txt "${licence}")
install(FILES ${MPREMARK_WINDOWS_TEXT}/README.txt ${MPREMARK_WINDOWS_TEXT}/LICENSE.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/samples/city.mp DESTINATION samples)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/installer/README.txt ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_PACKAGE_NAME mpremark)
set(CPACK_PACKAGE_VENDOR "the mpremark developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${MPREMARK_WINDOWS_TEXT}/README.txt)
set(CPACK_PACKAGE_FILE_NAME mpremark-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
# scripts/release zips the same files itself, with fixed times and
# without the builder's user and group ids, which CPack's ZIP stores.
include(CPack)
