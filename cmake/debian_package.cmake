# The Debian package, made with cpack in a Linux build folder:
# velmic_VERSION_amd64.deb with the programs, the desktop entry and the
# icons under /usr, and the libraries they need found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME velmic)
set(CPACK_PACKAGE_VENDOR Velmic)
set(CPACK_PACKAGE_CONTACT "Velmic maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hides any file inside a BMP picture and recovers it")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmic hides any file inside a BMP picture, one bit in the parity of each carrier byte, and recovers it byte for byte. velmic is the window, velmic-cli the command line.")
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
include(CPack)
