# Lets a target's users include its headers as "<folder>/name.h" without
# putting the repository root on their include path, where the codec's
# private sources would be within reach too. The build tree gets a folder
# that holds one link per exposed source folder, and nothing else.
set(VELMIC_EXPOSED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/exposed-include)

function(velmic_expose_folder target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(MAKE_DIRECTORY ${VELMIC_EXPOSED_INCLUDE_DIR})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${VELMIC_EXPOSED_INCLUDE_DIR}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${VELMIC_EXPOSED_INCLUDE_DIR})
endfunction()
