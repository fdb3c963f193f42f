# SPDX-License-Identifier: MIT
# `make uninstall`: removes every file the last `make install` wrote, as its manifest lists them,
# then the game's own folders (share/korvane, share/doc/korvane, ...) once they are empty. Other
# folders, such as share/icons, may hold other programs' files and stay.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P cmake/uninstall.cmake
file(STRINGS "${MANIFEST}" installed)
set(removed 0)
set(folders "")
foreach(path IN LISTS installed)
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    math(EXPR removed "${removed} + 1")
  endif()
  cmake_path(GET path PARENT_PATH folder)
  cmake_path(GET folder FILENAME name)
  if(name STREQUAL "korvane")
    list(APPEND folders "${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  file(GLOB left "${folder}/*")
  if(left STREQUAL "")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
file(REMOVE "${MANIFEST}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "uninstalled korvane: ${removed} files removed")
