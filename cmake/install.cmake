# Installation rules: programs, man pages, desktop entry, AppStream metadata
# and icons, laid out the way Linux desktops and distributions expect
# (freedesktop.org desktop entries, the hicolor icon theme, AppStream), so
# the program appears in the applications menu and in software centres.
include(GNUInstallDirs)
find_program(VELMIC_GZIP gzip REQUIRED)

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
    install(TARGETS ${velmic_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
file(READ ${PROJECT_SOURCE_DIR}/LICENSE velmic_licence)
# The copyright file holds the licence as a paragraph: its text indented by
# one space, an empty line as " .". The title and copyright line are said
# above it already.
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" velmic_licence "${velmic_licence}")
string(REGEX REPLACE "\n$" "" velmic_licence "${velmic_licence}")
string(REPLACE "\n\n" "\n.\n" velmic_licence "${velmic_licence}")
string(REPLACE "\n" "\n " VELMIC_LICENSE_PARAGRAPH " ${velmic_licence}")
configure_file(packaging/debian/copyright.in ${velmic_package_files}/copyright @ONLY)
velmic_gzip(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${velmic_package_files}/changelog.gz)
install(FILES ${velmic_package_files}/copyright ${velmic_package_files}/changelog.gz THIRD-PARTY-NOTICES
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(velmic_package_outputs ${velmic_package_files}/changelog.gz)

# The manual pages, one for each program.
foreach(velmic_program velmic velmic-cli)
  if(TARGET ${velmic_program})
    configure_file(docs/man/${velmic_program}.1.in ${velmic_package_files}/man/${velmic_program}.1 @ONLY)
    velmic_gzip(${velmic_package_files}/man/${velmic_program}.1 ${velmic_package_files}/man/${velmic_program}.1.gz)
    install(FILES ${velmic_package_files}/man/${velmic_program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
    install(FILES ${velmic_icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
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
  install(FILES ${velmic_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # The desktop entry and the AppStream metadata share the reverse-DNS id
  # the window gives Wayland and X11 as its desktop file name.
  install(FILES resources/velmic.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          RENAME ${VELMIC_APP_ID}.desktop)
  include(cmake/release_notes.cmake)
  configure_file(resources/velmic.metainfo.xml.in ${velmic_package_files}/${VELMIC_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${velmic_package_files}/${VELMIC_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
add_custom_target(velmic_package_files ALL DEPENDS ${velmic_package_outputs})

include(cmake/debian_package.cmake)
