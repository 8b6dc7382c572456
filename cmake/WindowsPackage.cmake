# The Windows package, made by CPack from what `cmake --install` installs:
#   cmake --build build-win --target package
# gives build-win/mpremark-VERSION-win64.zip: a folder of that name with
# mpremark.exe (linked statically: it needs no DLL beside it), the README
# and the licence.
install(FILES README.md LICENSE DESTINATION .)

set(CPACK_PACKAGE_NAME mpremark)
set(CPACK_PACKAGE_VENDOR "the mpremark developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_FILE_NAME mpremark-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
