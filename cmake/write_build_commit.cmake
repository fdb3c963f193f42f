# SPDX-License-Identifier: MIT
# cmake -DSOURCE=DIR -DOUTPUT=FILE.cpp -P write_build_commit.cmake: see build_commit.cmake.
# Only a checkout whose top is SOURCE itself counts: a copy of the tree inside another checkout
# (the package is built from one in build/deb/) is no build of that checkout's commit.
set(text "")
find_program(git git)
if(git)
  execute_process(COMMAND ${git} -C ${SOURCE} rev-parse --show-toplevel
    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  file(REAL_PATH "${SOURCE}" source)
  if(NOT failed AND NOT top STREQUAL "")
    file(REAL_PATH "${top}" top)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND ${git} -C ${SOURCE} rev-parse --short=12 HEAD
      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    execute_process(COMMAND ${git} -C ${SOURCE} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes ERROR_QUIET)
    if(NOT failed AND NOT commit STREQUAL "")
      set(text " (commit ${commit})")
      if(NOT changes STREQUAL "")
        set(text " (commit ${commit}, with changes)")
      endif()
    endif()
  endif()
endif()
set(definition "// Written by cmake/write_build_commit.cmake.\n#include \"app/build_commit.h\"\n\nconst char* const app::kBuildCommit = \"${text}\";\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL definition)
  file(WRITE "${OUTPUT}" "${definition}")
endif()
