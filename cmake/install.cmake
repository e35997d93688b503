# Installation rules: programs, desktop entry and icon, laid out the way Linux
# desktops expect (freedesktop.org desktop entries and the hicolor icon theme),
# so the program appears in the applications menu.
include(GNUInstallDirs)

foreach(velmic_program velmic velmic-cli)
  if(TARGET ${velmic_program})
    install(TARGETS ${velmic_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The icon's design is 32 x 32; docks and menus that show it larger get it
# enlarged by whole factors, pixel for pixel, rather than stretched.
set(VELMIC_ICON_SIZES 32 64 128 256)

if(TARGET velmic AND TARGET velmic_icon_png)
  # Desktops read PNG in icon themes everywhere; the program's own icon is an
  # XPM, so the PNG files are made from it at build time.
  set(velmic_icon_source ${PROJECT_SOURCE_DIR}/resources/velmic_icon.xpm)
  set(velmic_icon_pngs)
  foreach(size IN LISTS VELMIC_ICON_SIZES)
    set(velmic_icon_png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/velmic.png)
    add_custom_command(
      OUTPUT ${velmic_icon_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND velmic_icon_png ${velmic_icon_source} ${velmic_icon_png} ${size}
      DEPENDS velmic_icon_png ${velmic_icon_source}
      COMMENT "Converting the program icon to a ${size} x ${size} PNG"
      VERBATIM)
    list(APPEND velmic_icon_pngs ${velmic_icon_png})
    install(FILES ${velmic_icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(velmic_desktop_icon ALL DEPENDS ${velmic_icon_pngs})

  install(FILES resources/velmic.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

# A Debian package of the program recommends Qt's Wayland plugin, without
# which the window runs on Wayland desktops only through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(cmake/debian_package.cmake)
