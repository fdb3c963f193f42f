# SPDX-License-Identifier: MIT
# korvane-relay (src/relay): the server two games play a match through, on Boost.Beast and Asio
# (header-only) and hiredis for its Redis store. Playing needs none of it: without its headers
# the relay is left out, unless the tests are built, which test it and so need it.
if(BUILD_TESTING)
  set(relay_required REQUIRED)
endif()
find_path(KORVANE_BEAST_INCLUDE boost/beast.hpp)
pkg_check_modules(HIREDIS ${relay_required} IMPORTED_TARGET hiredis)
find_package(OpenSSL ${relay_required})
if(NOT KORVANE_BEAST_INCLUDE OR NOT HIREDIS_FOUND OR NOT OPENSSL_FOUND)
  if(BUILD_TESTING)
    message(FATAL_ERROR "korvane-relay needs boost/beast.hpp (libboost1.81-dev), hiredis "
      "(libhiredis-dev) and OpenSSL (libssl-dev): scripts/install-deps test")
  endif()
  message(STATUS "korvane-relay left out: it needs libboost1.81-dev, libhiredis-dev, libssl-dev")
  return()
endif()
korvane_folder_library(korvane_relay relay korvane_online PkgConfig::HIREDIS OpenSSL::SSL
  Threads::Threads)
add_executable(korvane-relay src/relay/entry/relay_main.cpp)
target_compile_options(korvane-relay PRIVATE ${KORVANE_WARNINGS})
target_link_libraries(korvane-relay PRIVATE korvane_relay)
install(TARGETS korvane-relay OPTIONAL RUNTIME DESTINATION bin)
set(links_relay korvane_relay)
# The relay's load test (bench/relay), built with the tests and run by `make bench`.
if(BUILD_TESTING)
  add_executable(bench_relay ${CMAKE_SOURCE_DIR}/bench/relay/relay_load.cpp)
  target_compile_options(bench_relay PRIVATE ${KORVANE_WARNINGS})
  target_link_libraries(bench_relay PRIVATE korvane_online PkgConfig::HIREDIS Threads::Threads)
  set_target_properties(bench_relay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
# The relay's tests and its load test run the program.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvane_relay_tests_need_it)
function(korvane_relay_tests_need_it)
  foreach(program test_relay bench_relay)
    if(TARGET ${program})
      add_dependencies(${program} korvane-relay)
      target_compile_definitions(${program} PRIVATE
        KORVANE_RELAY_BINARY="$<TARGET_FILE:korvane-relay>")
    endif()
  endforeach()
  if(TARGET bench_all AND TARGET bench_relay)
    add_dependencies(bench_all bench_relay)
  endif()
endfunction()
