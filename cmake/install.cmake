# Installation and the Debian package. The game and Data.pkg go together into lib/korvane, where
# the game looks for its package beside its own resolved path; bin/korvane is a link to it.

set(KORVANE_GAME_DIR lib/korvane)
# `make install` and `make package` build first; the install step itself then only copies, so
# that packaging a built tree takes seconds and a test can do it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS korvane RUNTIME DESTINATION ${KORVANE_GAME_DIR})
install(FILES ${CMAKE_BINARY_DIR}/Data.pkg DESTINATION ${KORVANE_GAME_DIR})
install(TARGETS korvane-pkg RUNTIME DESTINATION bin)

# A relative link made here and installed as a link, so that it also points the right way
# inside a staging folder or a DESTDIR.
set(korvane_link_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${korvane_link_dir})
file(CREATE_LINK ../${KORVANE_GAME_DIR}/korvane ${korvane_link_dir}/korvane SYMBOLIC)
install(FILES ${korvane_link_dir}/korvane DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane.desktop DESTINATION share/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/korvane-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME korvane.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane.6 DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvane-pkg.1 DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "Orrinworks")
set(CPACK_PACKAGE_CONTACT "Korvane maintainers <korvane@orrinworks.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "noughts and crosses against a friend or the computer")
set(CPACK_PACKAGE_DESCRIPTION
  "Korvane is noughts and crosses for a 240 x 320 portrait screen, played with the mouse or a touch screen: three backgrounds, three themes for each mark, two players or the computer at three levels, each unlocked by beating the one below.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) reads the libraries the programs link; without it the same list is
# declared by hand.
find_program(KORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KORVANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libpng16-16, libjpeg62-turbo, libstdc++6, libc6")
endif()
include(CPack)
