# SPDX-License-Identifier: MIT
# The browser build: the game on the web backend, compiled by emscripten to korvane.js and
# korvane.wasm, with the page, its script and style, and the Data.pkg and icons of a native
# build (KORVANE_NATIVE_BUILD), whose generator made them. No SDL, libpng or libjpeg here.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
set(KORVANE_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The native build with Data.pkg")

option(KORVANE_WERROR "Treat compiler warnings as errors" OFF)
set(KORVANE_WARNINGS -Wall -Wextra)
if(KORVANE_WERROR)
  list(APPEND KORVANE_WARNINGS -Werror)
endif()
include_directories(${CMAKE_SOURCE_DIR}/src)
# stb's headers from the host, behind emscripten's own C headers.
# Wasm SIMD carries the drawing's eight-pixel vector lanes, which would otherwise go a lane at a
# time; every browser with WebAssembly SIMD (Chrome 91, Firefox 89, Safari 16.4) runs it.
# Bulk memory (there too) makes each copy and fill of our code one memory.copy or memory.fill,
# which the engine runs as its own memmove, in place of emscripten's C loops, which go a byte
# at a time when the two ends differ in alignment, as rows of 16-bit pixels often do.
add_compile_options(-msimd128 -mbulk-memory -idirafter /usr/include)

# What the platform stands on in the browser: the POSIX files of emscripten's file system, the
# page's own backend (with its heap count), localStorage as the store, and stb for pictures.
include(${CMAKE_SOURCE_DIR}/cmake/backends.cmake)
set(KORVANE_SYSTEM ${KORVANE_BACKEND_web_SYSTEM} korvane_image_stb)
include(${CMAKE_SOURCE_DIR}/cmake/libraries.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/online_library.cmake)
# The online match (Boost.JSON above all) runs a few messages a second: compiled for size, as
# every byte of the page comes down the player's link before the first frame.
target_compile_options(korvane_online PRIVATE -Os)
target_compile_options(korvane_app_live PRIVATE -Os)
korvane_folder_library(korvane_platform_posix platform/posix korvane_platform)
korvane_folder_library(korvane_platform_linux platform/linux korvane_platform)
korvane_folder_library(korvane_platform_web platform/web korvane_platform)
korvane_folder_library(korvane_platform_web_settings platform/web/settings korvane_platform)
korvane_folder_library(korvane_image_stb platform/image/stb korvane_platform_image)
include(${CMAKE_SOURCE_DIR}/cmake/page_inputs.cmake)
korvane_page_inputs(${CMAKE_BINARY_DIR}/generated)
target_include_directories(korvane_platform_web PUBLIC ${CMAKE_BINARY_DIR}/generated)
# The page always names its package (/Data.pkg, fetched beside it): no installed data folder.
target_compile_definitions(korvane_package PRIVATE KORVANE_DATA_FOLDER="")

add_executable(korvane ${CMAKE_SOURCE_DIR}/src/app/web/web_main.cpp)
target_compile_options(korvane PRIVATE ${KORVANE_WARNINGS})
target_link_libraries(korvane PRIVATE korvane_app korvane_app_live korvane_platform_web)
target_link_options(korvane PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=KorvaneModule -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web -sFILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
set_target_properties(korvane PROPERTIES SUFFIX ".js")

# The page beside the program, and what the native build generated. The page's modules go into
# one (page/main.js), and its style and its first script (page/boot.js) into index.html itself,
# by web/make-page.mjs; script mode's worker stands apart.
file(GLOB page_modules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*.js)
set(page_files manifest.webmanifest screenshots/selection.png screenshots/match.png
  page/script-worker.js)
set(page_outputs "")
foreach(file ${page_files})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/page/main.js
  COMMAND node ${CMAKE_SOURCE_DIR}/web/make-page.mjs ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/make-page.mjs ${CMAKE_SOURCE_DIR}/web/index.html
    ${CMAKE_SOURCE_DIR}/web/korvane.css ${page_modules} ${CMAKE_BINARY_DIR}/page/input-codes.js
  COMMENT "Writing the page")
list(APPEND page_outputs ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/page/main.js)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/Data.pkg
  COMMAND ${CMAKE_COMMAND} -E copy ${KORVANE_NATIVE_BUILD}/Data.pkg ${CMAKE_BINARY_DIR}/Data.pkg
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KORVANE_NATIVE_BUILD}/icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS ${KORVANE_NATIVE_BUILD}/Data.pkg ${KORVANE_NATIVE_BUILD}/icons/korvane-maskable-512.png)
add_custom_target(korvane_page ALL DEPENDS ${page_outputs} ${CMAKE_BINARY_DIR}/Data.pkg)

# The service worker (web/sw.js), with the list of everything above that a game needs and the
# hash of each file, written by web/make-service-worker.mjs through workbox-build (web/node_modules,
# from scripts/install-deps web).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND node ${CMAKE_SOURCE_DIR}/web/make-service-worker.mjs ${CMAKE_BINARY_DIR}
  DEPENDS korvane ${page_outputs} ${CMAKE_BINARY_DIR}/page/input-codes.js ${CMAKE_BINARY_DIR}/Data.pkg
    ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/make-service-worker.mjs
  COMMENT "Writing the service worker")
add_custom_target(korvane_service_worker ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
