# SPDX-License-Identifier: MIT
# The window's icon: the asset generator's 64 px icon compiled into the program, so that the
# window has it wherever the program was installed or run from.
set(korvane_icon_png ${CMAKE_BINARY_DIR}/icons/korvane-64.png)
set(korvane_icon_source ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(
  OUTPUT ${korvane_icon_source}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${korvane_icon_png} -DOUTPUT=${korvane_icon_source}
    -DNAME=kWindowIconPng -DHEADER=app/window_icon.h -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  DEPENDS ${korvane_icon_png} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  COMMENT "Compiling the window icon into the program"
  VERBATIM)
target_sources(korvane PRIVATE ${korvane_icon_source})
# The generator makes the icon first; naming its target in DEPENDS would rerun the embedding on
# every build, up to date or not.
add_dependencies(korvane korvane_data)
