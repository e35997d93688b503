# The Debian package, made with cpack in a Linux build folder (the run
# preset's, build-run/): velmic_VERSION-1_amd64.deb with the programs, their
# manual pages, the desktop entry, the AppStream metadata and the icons under
# /usr, the copyright and changelogs Debian asks for, and the libraries the
# programs need found by dpkg-shlibdeps. The upstream version is the
# program's own; -1 is the packaging's revision, which is what makes room for
# both the upstream changelog (changelog.gz) and the packaging's own
# (changelog.Debian.gz).
set(CPACK_PACKAGE_NAME velmic)
set(CPACK_PACKAGE_VENDOR Velmic)
set(CPACK_PACKAGE_CONTACT "${VELMIC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMIC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMIC_HOME_PAGE}")
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hide any file inside a BMP picture and recover it")
# Folded under 80 columns, as Debian's tools show it; CPack puts the summary
# above it.
set(CPACK_PACKAGE_DESCRIPTION [[
Velmic hides a file (any kind, of any size the picture can hold) inside a
copy of a BMP picture, and later recovers it byte for byte. Each byte of
the picture carries one bit of the hidden file in its parity, so no colour
moves by more than one step and the picture looks the same.

velmic is the window: pick a picture, pick the file to hide, press Run; it
tells how much a picture can hold, whether hiding will visibly change it,
and the type of a file hidden in it. velmic-cli does the same on the
command line for scripts, and can encrypt the hidden file with a
passphrase (AES-256-GCM).]])
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The extensions of recovered files come from the system's MIME table.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "media-types")
# Qt draws on a Wayland desktop natively with its Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# The packaging's changelog, dated like the release (RFC 2822, in English,
# as Debian's changelogs are): a day of the week worked out here, since
# CMake formats only the present time.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" velmic_date "${VELMIC_RELEASE_DATE}")
math(EXPR velmic_year "${CMAKE_MATCH_1}")
math(EXPR velmic_month "${CMAKE_MATCH_2}")
math(EXPR velmic_day "${CMAKE_MATCH_3}")
# Sakamoto's method: 0 is Sunday.
set(velmic_month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR velmic_month_index "${velmic_month} - 1")
list(GET velmic_month_offsets ${velmic_month_index} velmic_month_offset)
set(velmic_weekday_year ${velmic_year})
if(velmic_month LESS 3)
  math(EXPR velmic_weekday_year "${velmic_year} - 1")
endif()
math(EXPR velmic_weekday "(${velmic_weekday_year} + ${velmic_weekday_year} / 4 - ${velmic_weekday_year} / 100 + \
${velmic_weekday_year} / 400 + ${velmic_month_offset} + ${velmic_day}) % 7")
set(velmic_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(velmic_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET velmic_weekdays ${velmic_weekday} velmic_weekday_name)
list(GET velmic_months ${velmic_month_index} velmic_month_name)
set(VELMIC_RELEASE_DATE_RFC2822
    "${velmic_weekday_name}, ${CMAKE_MATCH_3} ${velmic_month_name} ${velmic_year} 00:00:00 +0000")
configure_file(packaging/debian/changelog.in ${velmic_package_files}/debian/changelog @ONLY)
velmic_gzip(${velmic_package_files}/debian/changelog ${velmic_package_files}/debian/changelog.Debian.gz)
add_custom_target(velmic_debian_changelog ALL DEPENDS ${velmic_package_files}/debian/changelog.Debian.gz)
# Only the package carries it and lintian's overrides: cmake --install
# makes no Debian package.
set(VELMIC_DEBIAN_CHANGELOG ${velmic_package_files}/debian/changelog.Debian.gz)
set(VELMIC_DEBIAN_DOCDIR share/doc/velmic)
configure_file(packaging/debian/add_debian_files.cmake.in ${velmic_package_files}/add_debian_files.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${velmic_package_files}/add_debian_files.cmake)
include(CPack)
