# SPDX-License-Identifier: MIT
# Run by `cmake --install`: installs the desktop entry with the program the prefix needs. A
# system prefix has its programs on every PATH, so the entry names the game alone; any other
# names the installed program's full path.
set(exec korvane)
if(NOT CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  cmake_path(ABSOLUTE_PATH korvane_gamedir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
    OUTPUT_VARIABLE game_folder NORMALIZE)
  cmake_path(APPEND game_folder korvane OUTPUT_VARIABLE exec)
endif()
# The desktop-entry rules: a path with a space or another reserved character is quoted, with ",
# `, $ and \ escaped inside the quotes; then the value's own escapes (\\) and %% for %.
if(exec MATCHES "[] \t\n\"'\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
file(READ ${korvane_desktop_source} entry)
# Only the program is replaced: the field codes after it (%u, the korvane:// link opened) stay.
string(REGEX REPLACE "\nExec=[^ \n]*" "\nExec=<exec>" entry "${entry}")
string(REPLACE "<exec>" "${exec}" entry "${entry}")
file(WRITE ${korvane_desktop_built} "${entry}")
file(INSTALL ${korvane_desktop_built} DESTINATION ${CMAKE_INSTALL_PREFIX}/share/applications)
