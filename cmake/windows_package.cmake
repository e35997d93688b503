# The Windows packages, made with cpack in build-windows/: a ZIP
# (velmic-VERSION-win64.zip) holding bin/velmic.exe and bin/velmic-cli.exe,
# and a 64-bit NSIS installer (velmic-VERSION-win64.exe) with a Start-menu
# entry "Velmic" for the window, an uninstaller that removes everything it
# installed, and the choice to add the program's folder to PATH.
install(TARGETS velmic velmic-cli RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/docs/windows.md DESTINATION doc)

set(CPACK_PACKAGE_NAME velmic)
set(CPACK_PACKAGE_VENDOR "Velmic")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hides any file inside a BMP picture and recovers it")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmic)
set(CPACK_PACKAGE_FILE_NAME velmic-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_DISPLAY_NAME Velmic)
set(CPACK_NSIS_PACKAGE_NAME Velmic)
# NSIS builds a 32-bit installer unless told otherwise, and 32-bit Windows
# programs do not run everywhere 64-bit ones do (not under 64-bit Wine).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MODIFY_PATH ON)
# The Start-menu folder Velmic (CPACK_PACKAGE_INSTALL_DIRECTORY) with the
# shortcut "Velmic" to bin\velmic.exe, and the uninstaller's own shortcut.
set(CPACK_PACKAGE_EXECUTABLES velmic Velmic)
include(CPack)
