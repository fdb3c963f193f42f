# SPDX-License-Identifier: MIT
# korvane_build_commit: build_commit.h, whose KORVANE_BUILD_COMMIT is " (commit 0123456789ab)"
# for a build of a git checkout (", with changes" when its tracked files differ from the commit)
# and "" otherwise, so that `korvane -V` names what a fault report was made with. Looked at on
# every build; the header is rewritten, and the entry recompiled, only when it changes.
set(korvane_commit_header ${CMAKE_BINARY_DIR}/generated/build_commit.h)
add_custom_target(korvane_commit_header
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUTPUT=${korvane_commit_header}
    -P ${CMAKE_SOURCE_DIR}/cmake/write_build_commit.cmake
  BYPRODUCTS ${korvane_commit_header}
  VERBATIM)
add_library(korvane_build_commit INTERFACE)
target_include_directories(korvane_build_commit INTERFACE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(korvane_build_commit korvane_commit_header)
