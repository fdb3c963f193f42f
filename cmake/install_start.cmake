# SPDX-License-Identifier: MIT
# The first of the installation's rules, before any other install() of the project: the
# folders under the prefix (cmake/install.cmake installs into them), and what is there before
# anything is copied, for the record `make uninstall` reads (install_record.cmake; written once
# all is copied, by the last rule of install.cmake).
set(KORVANE_INSTALL_GAMEDIR bin CACHE STRING "Folder under the prefix for the game")
set(KORVANE_INSTALL_DATADIR share/korvane CACHE STRING "Folder under the prefix for Data.pkg")
set(KORVANE_INSTALL_TOOLDIR bin CACHE STRING "Folder under the prefix for korvane-pkg")

# Every folder the install writes into, the relay's bin included.
set(korvane_install_folders bin ${KORVANE_INSTALL_GAMEDIR} ${KORVANE_INSTALL_TOOLDIR}
  ${KORVANE_INSTALL_DATADIR} share/applications share/metainfo share/man/man6 share/man/man1
  share/doc/korvane)
foreach(size 16 32 48 64 128 256)
  list(APPEND korvane_install_folders share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "
  set(korvane_install_folders \"${korvane_install_folders}\")
  set(korvane_build \"${CMAKE_BINARY_DIR}\")
  set(korvane_record_step before)
  include(\"${CMAKE_SOURCE_DIR}/cmake/install_record.cmake\")
")
