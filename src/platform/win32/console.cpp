// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstdio>

#include "platform/program.h"

namespace platform {
namespace {

// A handle the starter gave: a file, a pipe or a console of its own.
bool Given(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void UseParentConsole() {
  const bool in = Given(STD_INPUT_HANDLE), out = Given(STD_OUTPUT_HANDLE),
             err = Given(STD_ERROR_HANDLE);
  if (in && out && err) return;
  // Started from the Start menu, Explorer or the installer there is no console to attach to,
  // and none is made: the game's lines then go nowhere, as a windowed program's do.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!in) static_cast<void>(std::freopen("CONIN$", "r", stdin));
  if (!out) static_cast<void>(std::freopen("CONOUT$", "w", stdout));
  if (!err) static_cast<void>(std::freopen("CONOUT$", "w", stderr));
}

}  // namespace platform
