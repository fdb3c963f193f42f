# SPDX-License-Identifier: MIT
# Installation. The game and its tool go into KORVANE_INSTALL_GAMEDIR and Data.pkg into
# KORVANE_INSTALL_DATADIR; the game looks for its package beside itself first, then in that
# folder, which it is given relative to its own so that an installed tree can be moved.
# The Debian package puts them in games/ and share/games/korvane/.
# (The folders' variables are set in cmake/install_start.cmake.)

cmake_path(ABSOLUTE_PATH KORVANE_INSTALL_GAMEDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE korvane_game_full)
cmake_path(ABSOLUTE_PATH KORVANE_INSTALL_DATADIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE korvane_data_full)
file(RELATIVE_PATH korvane_data_folder ${korvane_game_full} ${korvane_data_full})
target_compile_definitions(korvane_package PRIVATE KORVANE_DATA_FOLDER="${korvane_data_folder}")

# `make install` builds first; the install step itself then only copies, so that installing a
# built tree takes seconds and a test can do it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The package tool is not a game: the Debian package puts it in /usr/bin, on every PATH, and the
# game in /usr/games.
install(TARGETS korvane RUNTIME DESTINATION ${KORVANE_INSTALL_GAMEDIR})
install(TARGETS korvane-pkg RUNTIME DESTINATION ${KORVANE_INSTALL_TOOLDIR})
install(FILES ${CMAKE_BINARY_DIR}/Data.pkg DESTINATION ${KORVANE_INSTALL_DATADIR})

# The desktop entry is written at install time, for the prefix actually installed to: under a
# prefix whose programs are not on PATH (~/.local) the menu starts the game by its full path.
install(CODE "
  set(korvane_desktop_source \"${CMAKE_SOURCE_DIR}/packaging/korvane.desktop\")
  set(korvane_desktop_built \"${CMAKE_BINARY_DIR}/desktop/korvane.desktop\")
  set(korvane_gamedir \"${KORVANE_INSTALL_GAMEDIR}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/desktop_entry.cmake\")
")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.korvane.korvane.metainfo.xml
  DESTINATION share/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/korvane-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME korvane.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane.6 DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane-pkg.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
  ${CMAKE_SOURCE_DIR}/CHANGELOG.md DESTINATION share/doc/korvane)
install(CODE "
  set(korvane_record_step after)
  include(\"${CMAKE_SOURCE_DIR}/cmake/install_record.cmake\")
")
