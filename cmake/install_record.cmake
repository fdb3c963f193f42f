# SPDX-License-Identifier: MIT
# Run by `cmake --install` before anything is copied (korvane_record_step "before") and after
# (korvane_record_step "after"): writes install_record.txt beside install_manifest.txt, naming
# each folder the install made ("made PATH") and each file it wrote over one that was already
# there ("replaced PATH"), so that `make uninstall` removes the folders once empty and keeps the
# files it did not create. A file the previous install from this build created stays created.
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/read_install_record.cmake")
set(korvane_record "${korvane_build}/install_record.txt")
set(korvane_dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(korvane_record_step STREQUAL "before")
  # What is there now: each folder the install writes into and the folders above it, and the
  # entries of those it writes into.
  set(korvane_before "")
  foreach(folder IN LISTS korvane_install_folders)
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${korvane_dest}" NORMALIZE
      OUTPUT_VARIABLE path)
    file(GLOB entries LIST_DIRECTORIES true "${path}/*")
    list(APPEND korvane_before ${entries})
    while(NOT path STREQUAL "/" AND NOT path STREQUAL "")
      if(IS_DIRECTORY "${path}")
        list(APPEND korvane_before "${path}")
      endif()
      cmake_path(GET path PARENT_PATH path)
    endwhile()
  endforeach()
  # The last install from this build, if it was not undone: what it made and created is ours.
  set(korvane_ours "")
  set(korvane_made_before "")
  if(EXISTS "${korvane_build}/install_manifest.txt")
    file(STRINGS "${korvane_build}/install_manifest.txt" korvane_ours)
    korvane_read_install_record("${korvane_record}" replaced_before korvane_made_before)
    if(replaced_before)
      list(REMOVE_ITEM korvane_ours ${replaced_before})
    endif()
  endif()
  return()
endif()

set(record "")
set(made ${korvane_made_before})
foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  if(path IN_LIST korvane_before AND NOT path IN_LIST korvane_ours)
    string(APPEND record "replaced ${path}\n")
  endif()
  cmake_path(GET path PARENT_PATH folder)
  while(NOT folder STREQUAL "/" AND NOT folder STREQUAL "" AND NOT folder IN_LIST korvane_before)
    list(APPEND made "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
foreach(folder IN LISTS made)
  string(APPEND record "made ${folder}\n")
endforeach()
file(WRITE "${korvane_record}" "${record}")
