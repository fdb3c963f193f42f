# SPDX-License-Identifier: MIT
# The unit tests cross-built for Windows and run under Wine by make test-windows
# (tests/windows/run), with GoogleTest's sources (Debian's googletest): the Win32 backend's own
# (tests/win32), and those of the game, its drawing, sound and package and the shared platform
# pieces, on the same code as korvane.exe.
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_library(korvane_package_writer STATIC ${CMAKE_SOURCE_DIR}/tools/pkg/package_writer.cpp)
target_compile_options(korvane_package_writer PRIVATE ${KORVANE_WARNINGS})
target_include_directories(korvane_package_writer PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(korvane_package_writer PUBLIC korvane_windows)

# The fixtures that build here; run_korvane.cpp (fork and exec), hostile_pictures.cpp (libjpeg
# and zlib) and image_magick.cpp (a program of the build machine) serve native tests only.
set(support ${CMAKE_SOURCE_DIR}/tests/support)
add_library(korvane_test_support STATIC ${support}/files.cpp ${support}/game_package.cpp
  ${support}/temp_folder.cpp)
target_compile_options(korvane_test_support PRIVATE ${KORVANE_WARNINGS})
target_include_directories(korvane_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(korvane_test_support PUBLIC korvane_windows korvane_package_writer gtest)
target_compile_definitions(korvane_test_support PUBLIC KORVANE_BUILD_DIR="${CMAKE_BINARY_DIR}")

# Each folder's test program, as natively, less the files that test what Windows does not have.
set(native_only
  # The POSIX file helpers; the Win32 ones are tested by tests/win32.
  platform/files_test.cpp
  # The settings folder of POSIX; Windows keeps the level in the registry (tests/win32).
  platform/settings_store_test.cpp
  # Its reference pictures are made and read by ImageMagick's convert, a Linux program; the stb
  # decoder that Windows uses is tested natively by test_platform_stb, in .ci/run.
  platform/image_decoder_test.cpp)
set(windows_tests "")
foreach(name game screens render audio package platform)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  foreach(file ${native_only})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/tests/${file})
  endforeach()
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${KORVANE_WARNINGS})
  target_link_libraries(test_${name} PRIVATE korvane_test_support gtest_main)
  list(APPEND windows_tests test_${name})
endforeach()

file(GLOB win32_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*.cpp)
add_executable(test_win32 ${win32_test_sources})
target_compile_options(test_win32 PRIVATE ${KORVANE_WARNINGS})
target_include_directories(test_win32 PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(test_win32 PRIVATE korvane_windows gtest gtest_main)

add_custom_target(windows_tests DEPENDS test_win32 ${windows_tests})
