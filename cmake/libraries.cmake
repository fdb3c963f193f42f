# SPDX-License-Identifier: MIT
# The libraries every build shares, natively, in the page and on Windows: one static library per
# folder of src/, of every .cpp in that folder. A build differs only in the folders it adds: its
# backend, its settings store and its picture library, which it names in KORVANE_SYSTEM (what the
# platform's shared pieces stand on) before including this file. KORVANE_WARNINGS holds the
# build's warnings.

function(korvane_folder_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# The platform's shared roles, its virtual-time core and the picture decoder's front. The system
# pieces and the shared ones call each other: CMake repeats such a ring of static libraries on
# the link line, here often enough for the longest chain of calls around it.
korvane_folder_library(korvane_platform platform
  korvane_platform_virtual_time korvane_platform_image ${KORVANE_SYSTEM})
set_property(TARGET korvane_platform PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
korvane_folder_library(korvane_platform_virtual_time platform/virtual_time korvane_platform)
korvane_folder_library(korvane_platform_image platform/image korvane_platform)
# The headless backend, which every build runs for --headless.
korvane_folder_library(korvane_platform_headless platform/headless korvane_platform)

korvane_folder_library(korvane_package package korvane_platform)
korvane_folder_library(korvane_render render korvane_package)
# Dithering must round each product before adding it, as the pictures were made to look.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/render/display_pixels.cpp
  PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
korvane_folder_library(korvane_audio audio korvane_package)
# The game's rules, and above them its screens, which draw what the rules hold and order the
# frame step; both reach the shell only through the calls it installs.
korvane_folder_library(korvane_game game korvane_render korvane_audio)
korvane_folder_library(korvane_screens screens korvane_game)
# The shell, the headless run and the readers of what comes from outside (the command line, a
# headless script, the stored value, a recorded session); each backend's windowed session and
# each program's entry sit in folders of their own below src/app.
korvane_folder_library(korvane_app app korvane_screens korvane_platform_headless)
