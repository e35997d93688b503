# Installation rules: programs, desktop entry and icon, laid out the way Linux
# desktops expect (freedesktop.org desktop entries and the hicolor icon theme),
# so the program appears in the applications menu.
include(GNUInstallDirs)

foreach(velmic_program velmic velmic-cli)
  if(TARGET ${velmic_program})
    install(TARGETS ${velmic_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET velmic AND TARGET velmic_icon_png)
  # Desktops read PNG in icon themes everywhere; the program's own icon is an
  # XPM, so the PNG is made from it at build time.
  set(velmic_icon_source ${PROJECT_SOURCE_DIR}/resources/velmic_icon.xpm)
  set(velmic_icon_png ${PROJECT_BINARY_DIR}/velmic.png)
  add_custom_command(
    OUTPUT ${velmic_icon_png}
    COMMAND velmic_icon_png ${velmic_icon_source} ${velmic_icon_png}
    DEPENDS velmic_icon_png ${velmic_icon_source}
    COMMENT "Converting the program icon to PNG"
    VERBATIM)
  add_custom_target(velmic_desktop_icon ALL DEPENDS ${velmic_icon_png})

  install(FILES resources/velmic.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${velmic_icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
endif()
