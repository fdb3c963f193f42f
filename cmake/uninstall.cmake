# SPDX-License-Identifier: MIT
# `make uninstall`: removes every file the last `make install` created, as its manifest lists
# them, then each folder that install made, once empty (install_record.txt beside the manifest
# names them, and the files the install wrote over, which are kept: what was there is gone, but
# removing the file would take away more). Folders that were there before, such as share/icons,
# may hold other programs' files and stay.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P cmake/uninstall.cmake
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/read_install_record.cmake")
file(STRINGS "${MANIFEST}" installed)
cmake_path(GET MANIFEST PARENT_PATH build)
korvane_read_install_record("${build}/install_record.txt" replaced made)
set(removed 0)
set(kept 0)
foreach(path IN LISTS installed)
  if(path IN_LIST replaced)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo
      "make uninstall: kept ${path}: make install wrote over a file that was there before")
    math(EXPR kept "${kept} + 1")
  elseif(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    math(EXPR removed "${removed} + 1")
  endif()
endforeach()
# The deepest first, so that a folder emptied by removing the one below it goes too.
list(SORT made ORDER DESCENDING)
foreach(folder IN LISTS made)
  file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
  if(IS_DIRECTORY "${folder}" AND left STREQUAL "")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
file(REMOVE "${MANIFEST}" "${build}/install_record.txt")
set(summary "uninstalled korvane: ${removed} files removed")
if(kept GREATER 0)
  string(APPEND summary ", ${kept} kept")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${summary}")
