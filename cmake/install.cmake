# Installation rules: programs, man pages, desktop entry, AppStream metadata
# and icons, laid out the way Linux desktops and distributions expect
# (freedesktop.org desktop entries, the hicolor icon theme, AppStream), so
# the program appears in the applications menu and in software centres.
include(GNUInstallDirs)
find_program(VELMIC_GZIP gzip REQUIRED)

# Installs into a folder of the prefix, as install(... DESTINATION folder)
# does, and notes the folder: before anything is installed, the folders of
# the installation that are not there yet are written down (see
# installed_folders.cmake), and uninstall.cmake in the build folder removes
# the installed files and then those folders, once empty.
function(velmic_install folder)
  install(${ARGN} DESTINATION ${folder})
  set_property(GLOBAL APPEND PROPERTY VELMIC_INSTALL_FOLDERS ${folder})
endfunction()
# The first rule: the folders' list is written once every rule below has
# added to it.
set(velmic_install_folders_rule ${PROJECT_BINARY_DIR}/installed_folders_rule.cmake)
install(CODE "include(\"${velmic_install_folders_rule}\")")

# A file of the build folder compressed the way Debian asks (gzip -9n: the
# smallest, with no name or time inside, so every build makes the same bytes).
function(velmic_gzip source output)
  get_filename_component(folder ${output} DIRECTORY)
  set(input ${output}.input)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${input}
    COMMAND ${VELMIC_GZIP} -9nf ${input}
    COMMAND ${CMAKE_COMMAND} -E rename ${input}.gz ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

foreach(velmic_program velmic velmic-cli)
  if(TARGET ${velmic_program})
    velmic_install(${CMAKE_INSTALL_BINDIR} TARGETS ${velmic_program} RUNTIME)
    # The compiler's and the C library's version notes (.comment) tell a
    # user nothing and only make the programs larger.
    if(CMAKE_OBJCOPY)
      install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${velmic_program}\"
                    COMMAND_ERROR_IS_FATAL ANY)")
    endif()
  endif()
endforeach()

# The licence (in the Debian copyright file's machine-readable form), the
# licences of what the programs carry, and the history of releases.
set(velmic_package_files ${PROJECT_BINARY_DIR}/package-files)
# The copyright file holds each licence as a paragraph: its text indented
# by one space, an empty line as " .". The title and copyright lines are
# said above it already.
function(velmic_licence_paragraph text result)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()
file(READ ${PROJECT_SOURCE_DIR}/LICENSE velmic_licence)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" velmic_licence "${velmic_licence}")
velmic_licence_paragraph("${velmic_licence}" VELMIC_LICENSE_PARAGRAPH)
# The installer's script in the source is CMake's, under CMake's licence,
# whose text the notices give last.
file(READ ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES velmic_notices)
if(NOT velmic_notices MATCHES "\nCMake's NSIS template[^\n]*\n=+\n\nCopyright[^\n]*\nAll rights reserved\.\n\n(.*)$")
  message(FATAL_ERROR "THIRD-PARTY-NOTICES holds no licence of CMake's NSIS template at its end")
endif()
velmic_licence_paragraph("${CMAKE_MATCH_1}" VELMIC_CMAKE_LICENSE_PARAGRAPH)
configure_file(packaging/debian/copyright.in ${velmic_package_files}/copyright @ONLY)
velmic_gzip(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${velmic_package_files}/changelog.gz)
velmic_install(${CMAKE_INSTALL_DOCDIR}
               FILES ${velmic_package_files}/copyright ${velmic_package_files}/changelog.gz THIRD-PARTY-NOTICES)
set(velmic_package_outputs ${velmic_package_files}/changelog.gz)

# The manual pages, one for each program.
foreach(velmic_program velmic velmic-cli)
  if(TARGET ${velmic_program})
    configure_file(docs/man/${velmic_program}.1.in ${velmic_package_files}/man/${velmic_program}.1 @ONLY)
    velmic_gzip(${velmic_package_files}/man/${velmic_program}.1 ${velmic_package_files}/man/${velmic_program}.1.gz)
    velmic_install(${CMAKE_INSTALL_MANDIR}/man1 FILES ${velmic_package_files}/man/${velmic_program}.1.gz)
    list(APPEND velmic_package_outputs ${velmic_package_files}/man/${velmic_program}.1.gz)
  endif()
endforeach()

# The icon's design is 32 x 32; docks and menus that show it larger get it
# enlarged pixel for pixel rather than blurred; 48 is the least size the
# icon theme asks for. The SVG draws the same pixels as squares, for any
# other size.
set(VELMIC_ICON_SIZES 32 48 64 128 256)

if(TARGET velmic AND TARGET velmic_icon_png)
  # Desktops read PNG in icon themes everywhere; the program's own icon is an
  # XPM, so the PNG and SVG files are made from it at build time.
  set(velmic_icon_source ${PROJECT_SOURCE_DIR}/resources/velmic_icon.xpm)
  foreach(size IN LISTS VELMIC_ICON_SIZES)
    set(velmic_icon_png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/velmic.png)
    add_custom_command(
      OUTPUT ${velmic_icon_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND velmic_icon_png ${velmic_icon_source} ${velmic_icon_png} ${size}
      DEPENDS velmic_icon_png ${velmic_icon_source}
      COMMENT "Converting the program icon to a ${size} x ${size} PNG"
      VERBATIM)
    list(APPEND velmic_package_outputs ${velmic_icon_png})
    velmic_install(${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps FILES ${velmic_icon_png})
  endforeach()
  include(cmake/icon_tool.cmake)
  set(velmic_icon_svg ${PROJECT_BINARY_DIR}/icons/scalable/velmic.svg)
  add_custom_command(
    OUTPUT ${velmic_icon_svg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/scalable
    COMMAND ${VELMIC_ICON_TOOL} ${velmic_icon_source} ${velmic_icon_svg}
    DEPENDS ${VELMIC_ICON_TOOL_DEPENDS} ${velmic_icon_source}
    COMMENT "Drawing the program icon as an SVG"
    VERBATIM)
  list(APPEND velmic_package_outputs ${velmic_icon_svg})
  velmic_install(${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps FILES ${velmic_icon_svg})

  # The desktop entry and the AppStream metadata share the reverse-DNS id
  # the window gives Wayland and X11 as its desktop file name.
  velmic_install(${CMAKE_INSTALL_DATADIR}/applications FILES resources/velmic.desktop
                 RENAME ${VELMIC_APP_ID}.desktop)
  include(cmake/release_notes.cmake)
  configure_file(resources/velmic.metainfo.xml.in ${velmic_package_files}/${VELMIC_APP_ID}.metainfo.xml @ONLY)
  velmic_install(${CMAKE_INSTALL_DATADIR}/metainfo FILES ${velmic_package_files}/${VELMIC_APP_ID}.metainfo.xml)
endif()
add_custom_target(velmic_package_files ALL DEPENDS ${velmic_package_outputs})

get_property(velmic_install_folders GLOBAL PROPERTY VELMIC_INSTALL_FOLDERS)
list(REMOVE_DUPLICATES velmic_install_folders)
file(WRITE ${velmic_install_folders_rule}
     "set(VELMIC_BINARY_DIR \"${PROJECT_BINARY_DIR}\")\n"
     "set(VELMIC_INSTALL_FOLDERS \"${velmic_install_folders}\")\n"
     "include(\"${PROJECT_SOURCE_DIR}/cmake/installed_folders.cmake\")\n")
configure_file(cmake/uninstall.cmake.in ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)

include(cmake/debian_package.cmake)
