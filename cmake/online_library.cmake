# SPDX-License-Identifier: MIT
# The online match (src/online): its protocol and its rules state, on the game's rules, for the
# game in every build and for the relay. Its JSON is Boost.JSON's, header-only, so that the
# page and Windows need no compiled Boost. A cross build must not see the build machine's
# /usr/include whole: it gets a folder of its own holding only a link to Boost's headers.
korvane_folder_library(korvane_online online korvane_game)
if(CMAKE_CROSSCOMPILING)
  find_path(KORVANE_BOOST_INCLUDE boost/json.hpp PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KORVANE_BOOST_INCLUDE)
    message(FATAL_ERROR "boost/json.hpp not found in /usr/include (libboost-json1.81-dev)")
  endif()
  set(boost_only ${CMAKE_BINARY_DIR}/boost-only)
  file(MAKE_DIRECTORY ${boost_only})
  file(CREATE_LINK ${KORVANE_BOOST_INCLUDE}/boost ${boost_only}/boost SYMBOLIC)
  target_include_directories(korvane_online SYSTEM PUBLIC ${boost_only})
else()
  find_path(KORVANE_BOOST_INCLUDE boost/json.hpp)
  if(NOT KORVANE_BOOST_INCLUDE)
    message(FATAL_ERROR "boost/json.hpp not found (libboost-json1.81-dev or libboost-json-dev)")
  endif()
endif()
target_compile_definitions(korvane_online PUBLIC BOOST_JSON_NO_LIB BOOST_CONTAINER_NO_LIB)
# The tests of the online library need no more than it.
set(links_online korvane_online)
