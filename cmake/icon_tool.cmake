# The program icon's converter (tools/icon_ico), for rules that make icon
# files at build time: it runs where the build runs, so a cross build (for
# Windows, or for the browser) configures it as a project of its own with
# the build machine's compiler, since a program built for the target cannot
# run there. Sets VELMIC_ICON_TOOL to the program and
# VELMIC_ICON_TOOL_DEPENDS to what a rule that runs it depends on.
if(CMAKE_CROSSCOMPILING)
  if(NOT TARGET velmic_icon_ico_build_machine)
    include(ExternalProject)
    set(velmic_icon_tool_dir ${PROJECT_BINARY_DIR}/build-machine/icon_ico)
    set(velmic_icon_tool_arguments -DCMAKE_BUILD_TYPE=Release)
    if(VELMIC_CCACHE)
      list(APPEND velmic_icon_tool_arguments -DCMAKE_CXX_COMPILER_LAUNCHER=${VELMIC_CCACHE})
    endif()
    ExternalProject_Add(velmic_icon_ico_build_machine
      SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/icon_ico
      BINARY_DIR ${velmic_icon_tool_dir}
      CMAKE_ARGS ${velmic_icon_tool_arguments}
      INSTALL_COMMAND ""
      # Its own build decides whether anything changed.
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${velmic_icon_tool_dir}/velmic_icon_ico)
  endif()
  set(VELMIC_ICON_TOOL ${PROJECT_BINARY_DIR}/build-machine/icon_ico/velmic_icon_ico)
  set(VELMIC_ICON_TOOL_DEPENDS velmic_icon_ico_build_machine ${VELMIC_ICON_TOOL})
else()
  if(NOT TARGET velmic_icon_ico)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tools/icon_ico ${PROJECT_BINARY_DIR}/tools/icon_ico)
  endif()
  set(VELMIC_ICON_TOOL velmic_icon_ico)
  set(VELMIC_ICON_TOOL_DEPENDS velmic_icon_ico)
endif()
