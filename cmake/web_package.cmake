# The page as velmic-VERSION-web.zip (cpack, or cmake --build --preset web
# --target package): the page's folder as any static host serves it, with
# the licence, the notices of the runtime the compiler adds, and a README
# that says which headers a host must send.
set(velmic_web_notices ${PROJECT_BINARY_DIR}/package/THIRD-PARTY-NOTICES)
set(velmic_web_readme ${PROJECT_BINARY_DIR}/package/README.txt)
file(READ /usr/share/common-licenses/Apache-2.0 VELMIC_APACHE_LICENSE)
string(STRIP "${VELMIC_APACHE_LICENSE}" VELMIC_APACHE_LICENSE)
set(VELMIC_EMSCRIPTEN_VERSION ${EMSCRIPTEN_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/web/THIRD-PARTY-NOTICES.in ${velmic_web_notices} @ONLY)
set(VELMIC_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/web/README.txt.in ${velmic_web_readme} @ONLY)

install(DIRECTORY ${VELMIC_PAGE_DIR}/ DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${velmic_web_notices} ${velmic_web_readme} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME velmic)
set(CPACK_PACKAGE_FILE_NAME velmic-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
