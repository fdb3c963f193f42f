# SPDX-License-Identifier: MIT
# korvane_build_commit: the definition of app::kBuildCommit (src/app/build_commit.h), written on
# every build by write_build_commit.cmake, so that `korvane -V` names the commit a fault report
# was made with. The file is rewritten, and recompiled, only when the commit or the state of the
# checkout changes.
set(korvane_commit_source ${CMAKE_BINARY_DIR}/generated/build_commit.cpp)
add_custom_target(korvane_commit_source
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUTPUT=${korvane_commit_source}
    -P ${CMAKE_SOURCE_DIR}/cmake/write_build_commit.cmake
  BYPRODUCTS ${korvane_commit_source}
  VERBATIM)
add_library(korvane_build_commit OBJECT ${korvane_commit_source})
add_dependencies(korvane_build_commit korvane_commit_source)
