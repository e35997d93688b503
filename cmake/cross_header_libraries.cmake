# CLI11 and nlohmann's JSON are header-only: a cross build takes Debian's
# headers, but never the whole of /usr/include, which holds the Linux C
# library's headers too. Each gets a folder holding only a link to its own.
function(velmic_cross_header_library target header_folder)
  set(root ${PROJECT_BINARY_DIR}/cross-headers/${target})
  get_filename_component(folder ${header_folder} NAME)
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${header_folder} ${root}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()

if(CMAKE_CROSSCOMPILING)
  velmic_cross_header_library(CLI11::CLI11 /usr/include/CLI)
  velmic_cross_header_library(nlohmann_json::nlohmann_json /usr/include/nlohmann)
endif()
