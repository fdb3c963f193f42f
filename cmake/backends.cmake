# SPDX-License-Identifier: MIT
# The backends, one row each: the name, which is its two folders (src/platform/NAME for its
# roles, src/app/NAME for the program's side: its windowed run), the folders of src/ whose
# system pieces the platform's shared roles stand on in that build (each a library
# korvane_FOLDER, its slashes as underscores), and the headers of the library the backend is
# built on (a name, or the start of one followed by '*'), which only its two folders may
# include. (The page runs on emscripten's file system, which answers Linux's questions of
# /proc by finding nothing.) The builds take KORVANE_BACKEND_<NAME>_SYSTEM from here; tests/layering reads the
# rows too, so a new backend is a row here, its folders and the hooks of
# src/platform/README.md.
#
# Keep each row on one line: the layering test reads them as text.

function(korvane_backend name)
  cmake_parse_arguments(PARSE_ARGV 1 row "" "" "SYSTEM;HEADERS")
  set(libraries "")
  foreach(folder ${row_SYSTEM})
    string(REPLACE "/" "_" library "korvane_${folder}")
    list(APPEND libraries ${library})
  endforeach()
  set(KORVANE_BACKEND_${name}_SYSTEM ${libraries} PARENT_SCOPE)
endfunction()

korvane_backend(headless)
korvane_backend(sdl SYSTEM platform/posix platform/linux platform/glibc platform/settings_files HEADERS SDL*)
korvane_backend(web SYSTEM platform/posix platform/linux platform/web platform/web/settings HEADERS emscripten*)
korvane_backend(win32 SYSTEM platform/win32 platform/win32/registry HEADERS windows.h mmsystem.h shlobj.h xinput.h windowsx.h shellapi.h winreg.h)
