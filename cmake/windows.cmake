# SPDX-License-Identifier: MIT
# The Windows build, cross-compiled by mingw-w64 (cmake/mingw-w64.cmake): korvane.exe on the
# Win32 backend, with the Data.pkg and icons of a native build (KORVANE_NATIVE_BUILD), whose
# generator made them. No SDL, libpng or libjpeg here: pictures go through stb_image.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
set(KORVANE_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The native build with Data.pkg")

option(KORVANE_WERROR "Treat compiler warnings as errors" OFF)
# mingw's GCC 12 warns of overlapping copies inside std::string's own concatenation, a known
# false alarm of that release.
set(KORVANE_WARNINGS -Wall -Wextra -Wno-restrict)
if(KORVANE_WERROR)
  list(APPEND KORVANE_WARNINGS -Werror)
endif()
include_directories(${CMAKE_SOURCE_DIR}/src)
# stb's headers from the host, after mingw's own C headers.
add_compile_options(-idirafter /usr/include)
# Unicode window and file calls; Windows 10 and later.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# One .exe with no DLLs beside it, without the symbols no player's machine can use.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)

# What the platform stands on here: the Win32 files, heap count and stop signals with the
# backend, the registry as the store, and stb for pictures.
include(${CMAKE_SOURCE_DIR}/cmake/backends.cmake)
set(KORVANE_SYSTEM ${KORVANE_BACKEND_win32_SYSTEM} korvane_image_stb)
include(${CMAKE_SOURCE_DIR}/cmake/libraries.cmake)
korvane_folder_library(korvane_platform_win32 platform/win32 korvane_platform
  winmm gdi32 user32 advapi32 shell32 ole32 uuid)
korvane_folder_library(korvane_platform_win32_registry platform/win32/registry korvane_platform
  advapi32)
korvane_folder_library(korvane_image_stb platform/image/stb korvane_platform_image)
korvane_folder_library(korvane_app_win32 app/win32 korvane_app korvane_platform_win32)
target_compile_definitions(korvane_package PRIVATE KORVANE_DATA_FOLDER="")
# Everything of korvane.exe but its entry, for the package tool and the tests.
add_library(korvane_windows INTERFACE)
target_link_libraries(korvane_windows INTERFACE korvane_app_win32)

# What the native build's generator made: the package and the icon file.
set(KORVANE_ICO ${CMAKE_BINARY_DIR}/icons/korvane.ico)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/Data.pkg ${KORVANE_ICO}
  COMMAND ${CMAKE_COMMAND} -E copy ${KORVANE_NATIVE_BUILD}/Data.pkg ${CMAKE_BINARY_DIR}/Data.pkg
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KORVANE_NATIVE_BUILD}/icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS ${KORVANE_NATIVE_BUILD}/Data.pkg ${KORVANE_NATIVE_BUILD}/icons/korvane.ico)
add_custom_target(korvane_data ALL DEPENDS ${CMAKE_BINARY_DIR}/Data.pkg ${KORVANE_ICO})

# Each program's icon, manifest (per-monitor DPI awareness, UTF-8) and version.
enable_language(RC)
set(KORVANE_MANIFEST ${CMAKE_SOURCE_DIR}/packaging/windows/korvane.exe.manifest)
function(korvane_resources target description)
  set(KORVANE_NAME ${target})
  set(KORVANE_DESCRIPTION ${description})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/korvane.rc.in
    ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${KORVANE_ICO};${KORVANE_MANIFEST}")
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
  add_dependencies(${target} korvane_data)
endfunction()

include(${CMAKE_SOURCE_DIR}/cmake/build_commit.cmake)
# A windowed program, so that no console opens with the game from the Start menu or the zip
# (and takes its focus); one started from a console writes its lines there (UseParentConsole).
add_executable(korvane WIN32 ${CMAKE_SOURCE_DIR}/src/app/entry/main.cpp)
target_compile_options(korvane PRIVATE ${KORVANE_WARNINGS})
target_link_libraries(korvane PRIVATE korvane_app_win32 korvane_build_commit)
korvane_resources(korvane "Korvane, noughts and crosses")

# The package tool, on the same platform files; its picture headers are read by stb_image
# (picture_header_stb.cpp in place of the libpng and libjpeg picture_header.cpp).
set(pkg_sources check.cpp extract.cpp list.cpp main.cpp pack.cpp package_writer.cpp
  picture_header_stb.cpp)
list(TRANSFORM pkg_sources PREPEND ${CMAKE_SOURCE_DIR}/tools/pkg/)
add_executable(korvane-pkg ${pkg_sources})
target_compile_options(korvane-pkg PRIVATE ${KORVANE_WARNINGS})
target_include_directories(korvane-pkg PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(korvane-pkg PRIVATE korvane_windows)
korvane_resources(korvane-pkg "Korvane's package tool")


# The installer (makensis) and the portable zip, from the same files.
set(KORVANE_SETUP ${CMAKE_BINARY_DIR}/KorvaneSetup-${PROJECT_VERSION}.exe)
set(KORVANE_ZIP_NAME korvane-${PROJECT_VERSION}-windows-x64)
set(KORVANE_ZIP ${CMAKE_BINARY_DIR}/${KORVANE_ZIP_NAME}.zip)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/LICENSE -DOUT=${CMAKE_BINARY_DIR}/LICENSE.txt
    -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake)
# The picture of the installer's welcome and finish pages (164 x 314): the game's sky with its
# icon, from the native build's art.
set(KORVANE_WELCOME ${CMAKE_BINARY_DIR}/installer-welcome.bmp)
add_custom_command(OUTPUT ${KORVANE_WELCOME}
  COMMAND convert ${KORVANE_NATIVE_BUILD}/tools/assets/data/Sky.jpg -resize 164x314^
    -gravity center -extent 164x314 ${KORVANE_NATIVE_BUILD}/icons/korvane-128.png
    -gravity center -geometry +0-40 -composite BMP3:${KORVANE_WELCOME}
  DEPENDS korvane_data ${KORVANE_NATIVE_BUILD}/tools/assets/data/Sky.jpg)
add_custom_command(OUTPUT ${KORVANE_SETUP}
  COMMAND makensis -V2 -DVERSION=${PROJECT_VERSION} -DSOURCE=${CMAKE_BINARY_DIR}
    -DOUTFILE=${KORVANE_SETUP} ${CMAKE_SOURCE_DIR}/packaging/windows/korvane.nsi
  DEPENDS korvane korvane_data ${CMAKE_BINARY_DIR}/LICENSE.txt ${KORVANE_WELCOME}
    ${CMAKE_SOURCE_DIR}/packaging/windows/korvane.nsi
  COMMENT "Building the installer ${KORVANE_SETUP}")
# A folder that runs where it is unpacked: the game finds Data.pkg beside itself. The package
# tool goes with it, for those who make their own scenes.
set(zip_stage ${CMAKE_BINARY_DIR}/zip-stage)
add_custom_command(OUTPUT ${KORVANE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage} ${KORVANE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}/${KORVANE_ZIP_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:korvane> $<TARGET_FILE:korvane-pkg>
    ${CMAKE_BINARY_DIR}/Data.pkg ${CMAKE_BINARY_DIR}/LICENSE.txt ${zip_stage}/${KORVANE_ZIP_NAME}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_stage} zip -q -X -r ${KORVANE_ZIP} ${KORVANE_ZIP_NAME}
  DEPENDS korvane korvane-pkg korvane_data ${CMAKE_BINARY_DIR}/LICENSE.txt
  COMMENT "Packing ${KORVANE_ZIP}")
add_custom_target(windows_installer DEPENDS ${KORVANE_SETUP} ${KORVANE_ZIP})

# The unit tests, run under Wine by make test-windows (cmake/windows_tests.cmake).
option(KORVANE_WINDOWS_TESTS "Cross-build the unit tests" OFF)
if(KORVANE_WINDOWS_TESTS)
  include(${CMAKE_SOURCE_DIR}/cmake/windows_tests.cmake)
endif()
