# The Windows packages, made with cpack in build-windows/: a ZIP
# (velmic-VERSION-win64.zip) and a 64-bit NSIS installer
# (velmic-VERSION-win64.exe), each holding bin\velmic.exe,
# bin\velmic-cli.exe and, beside them, README.txt, LICENSE.txt and
# THIRD-PARTY-NOTICES.txt with Windows' line ends. The installer shows the
# licence, adds a Start-menu entry "Velmic" for the window and, if asked, a
# desktop shortcut and the program's folder on PATH, and registers an
# uninstaller that removes all of it and leaves PATH as it found it.
install(TARGETS velmic velmic-cli RUNTIME DESTINATION bin)

# Notepad and every Windows editor read CRLF; some show LF files as one line.
set(velmic_windows_texts ${PROJECT_BINARY_DIR}/windows-texts)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES)
configure_file(packaging/windows/README.txt.in ${velmic_windows_texts}/README.lf @ONLY)
foreach(text README:${velmic_windows_texts}/README.lf LICENSE:${PROJECT_SOURCE_DIR}/LICENSE
             THIRD-PARTY-NOTICES:${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES)
  string(REPLACE ":" ";" text ${text})
  list(GET text 0 velmic_text_name)
  list(GET text 1 velmic_text_source)
  file(READ ${velmic_text_source} velmic_text)
  string(REPLACE "\r\n" "\n" velmic_text "${velmic_text}")
  string(REPLACE "\n" "\r\n" velmic_text "${velmic_text}")
  file(WRITE ${velmic_windows_texts}/${velmic_text_name}.txt "${velmic_text}")
  install(FILES ${velmic_windows_texts}/${velmic_text_name}.txt DESTINATION .)
endforeach()

set(CPACK_PACKAGE_NAME Velmic)
set(CPACK_PACKAGE_VENDOR Velmic)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hides any file inside a BMP picture and recovers it")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmic)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmic)
set(CPACK_PACKAGE_FILE_NAME velmic-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${velmic_windows_texts}/LICENSE.txt)
set(CPACK_NSIS_DISPLAY_NAME Velmic)
set(CPACK_NSIS_PACKAGE_NAME Velmic)
# NSIS builds a 32-bit installer unless told otherwise, and 32-bit Windows
# programs do not run everywhere 64-bit ones do (not under 64-bit Wine).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MODIFY_PATH ON)
# The entry among the installed programs: the window's icon, who makes it,
# its version and its home page.
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\velmic.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${VELMIC_HOME_PAGE}")
set(CPACK_NSIS_HELP_LINK "${VELMIC_HOME_PAGE}")
set(CPACK_NSIS_CONTACT "${VELMIC_CONTACT_ADDRESS}")
# The Start-menu folder Velmic (CPACK_PACKAGE_INSTALL_DIRECTORY) with the
# shortcut "Velmic" to bin\velmic.exe, and the uninstaller's own shortcut;
# the same shortcut on the desktop when the options page asks for it.
set(CPACK_PACKAGE_EXECUTABLES velmic Velmic)
set(CPACK_CREATE_DESKTOP_LINKS velmic)
# The installer's script and options page of the project's own: CMake's,
# with an uninstaller that also removes the vendor's registry key and
# touches PATH only when the installer changed it.
list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
include(CPack)
