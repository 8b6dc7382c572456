# The Windows package, made by CPack from what `cmake --install` installs:
#   cmake --build build-win --target package
# gives build-win/mpremark-VERSION-win64.zip: a folder of that name with
# mpremark.exe and mpremark-gui.exe (linked statically: they need no DLL
# beside them), the README with the documents it links to (docs/), and the
# licence. The installer (installer/mpremark.nsi) installs the same files.
install(FILES README.md LICENSE DESTINATION .)
# The documents by name, in a fixed order: a folder's own order differs
# from one file system to another, and CPack keeps the order of the files
# installed.
file(GLOB MPREMARK_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*)
list(SORT MPREMARK_DOCS)
install(FILES ${MPREMARK_DOCS} DESTINATION docs)

set(CPACK_PACKAGE_NAME mpremark)
set(CPACK_PACKAGE_VENDOR "the mpremark developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_FILE_NAME mpremark-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
# scripts/release zips the same files itself, with fixed times and
# without the builder's user and group ids, which CPack's ZIP stores.
include(CPack)
