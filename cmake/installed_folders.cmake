# Run by cmake --install before any file is installed: notes which of the
# folders the installation puts files in, and of the folders above them,
# do not exist yet, so that removing the installation takes away the
# folders it made and never one that was there before (a system's bin or
# man1, or one another program shares). The note lies beside CMake's own
# list of the installed files, and keeps what an earlier installation in
# the same place made while that installation is still there.
#
# Set by the includer: VELMIC_BINARY_DIR, VELMIC_INSTALL_FOLDERS (relative
# to the prefix, or absolute).
cmake_policy(PUSH)
cmake_policy(VERSION 3.20)
set(velmic_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(CMAKE_INSTALL_COMPONENT)
  set(velmic_note "${VELMIC_BINARY_DIR}/install_folders_${CMAKE_INSTALL_COMPONENT}.txt")
  set(velmic_manifest "${VELMIC_BINARY_DIR}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(velmic_note "${VELMIC_BINARY_DIR}/install_folders.txt")
  set(velmic_manifest "${VELMIC_BINARY_DIR}/install_manifest.txt")
endif()
# What the earlier installation made counts while that installation is
# still there, by a file of CMake's list of it (written at the end of an
# installation, so still the earlier one's here).
set(velmic_noted "")
if(EXISTS "${velmic_note}" AND EXISTS "${velmic_manifest}")
  file(STRINGS "${velmic_manifest}" velmic_installed)
  foreach(velmic_file IN LISTS velmic_installed)
    if(EXISTS "${velmic_file}")
      file(STRINGS "${velmic_note}" velmic_noted)
      break()
    endif()
  endforeach()
endif()

set(velmic_made "")
foreach(velmic_folder IN LISTS VELMIC_INSTALL_FOLDERS)
  if(IS_ABSOLUTE "${velmic_folder}")
    set(velmic_folder "$ENV{DESTDIR}${velmic_folder}")
  else()
    set(velmic_folder "${velmic_prefix}/${velmic_folder}")
  endif()
  cmake_path(NORMAL_PATH velmic_folder)
  string(REGEX REPLACE "(.)/$" "\\1" velmic_folder "${velmic_folder}")
  # The folder and those above it, up to the first that is there and was
  # not made by an earlier installation.
  while(NOT velmic_folder STREQUAL "/" AND NOT velmic_folder STREQUAL "")
    if(EXISTS "${velmic_folder}" AND NOT velmic_folder IN_LIST velmic_noted)
      break()
    endif()
    list(APPEND velmic_made "${velmic_folder}")
    cmake_path(GET velmic_folder PARENT_PATH velmic_folder)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES velmic_made)
list(JOIN velmic_made "\n" velmic_made)
file(WRITE "${velmic_note}" "${velmic_made}")
cmake_policy(POP)
