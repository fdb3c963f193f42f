// SPDX-License-Identifier: MIT
#include <windows.h>

#include "platform/program.h"
#include "platform/win32/wide.h"

namespace platform {

// Gives the running program's full path with forward slashes, or an empty string if Windows does
// not tell it.
std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return {};
    // A name cut short fills the whole buffer, so only a smaller length means it is complete.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: a long path
  }
  if (path.rfind(L"\\\\?\\", 0) == 0) path.erase(0, 4);
  std::string narrow = win32::Narrow(path);
  for (char& c : narrow) {
    if (c == '\\') c = '/';
  }
  return narrow;
}

}  // namespace platform
