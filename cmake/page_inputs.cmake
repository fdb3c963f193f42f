# SPDX-License-Identifier: MIT
# The inputs the page hands the program, from their one list (web/input-codes.txt): the
# program's enum (platform/web/page_input.h under OUT_DIR) and the page's table
# (page/input-codes.js under the web build), both written at configure time.
function(korvane_page_inputs out_dir)
  set(list_file ${CMAKE_SOURCE_DIR}/web/input-codes.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines)
  set(enumerators "")
  set(entries "")
  set(code 0)
  foreach(line ${lines})
    string(STRIP "${line}" name)
    if(name STREQUAL "" OR name MATCHES "^#")
      continue()
    endif()
    if(NOT name MATCHES "^[a-z][A-Za-z0-9]*$")
      message(FATAL_ERROR "${list_file}: \"${name}\" is no input name (a lower-case camelCase word)")
    endif()
    string(SUBSTRING ${name} 0 1 first)
    string(SUBSTRING ${name} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND enumerators "  k${first}${rest} = ${code},\n")
    string(APPEND entries "  ${name}: ${code},\n")
    math(EXPR code "${code} + 1")
  endforeach()
  file(CONFIGURE OUTPUT ${out_dir}/platform/web/page_input.h CONTENT
"// Made by the build from web/input-codes.txt: edit that list, not this file.
#pragma once

namespace platform::web {

enum class PageInput : int {
${enumerators}};
inline constexpr int kPageInputCount = ${code};

}  // namespace platform::web
")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/page/input-codes.js CONTENT
"// Made by the build from web/input-codes.txt: edit that list, not this file.
export const INPUT = Object.freeze({
${entries}});
")
endfunction()
