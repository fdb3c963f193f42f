// SPDX-License-Identifier: MIT
// The windowed game on Win32, with Escape as the back button and the game's keys.
#include <cstdio>

#include "app/back_key.h"
#include "app/game_keys.h"
#include "app/run_windowed.h"
#include "app/shell.h"
#include "platform/win32/win32_backend.h"

namespace app {

int RunWindowed(const CommandLine& commandLine) {
  if (!commandLine.recordFile.empty()) {
    std::fprintf(stderr, "korvane: --record is not available in the Windows build\n");
    return 2;
  }
  platform::win32::WindowOptions options;
  options.scale = static_cast<int>(commandLine.scale);
  options.fullscreen = commandLine.fullscreen;
  platform::win32::Win32Backend backend(options);
  backend.Window().SetBackKey(PressBackKey);
  backend.Window().SetGameKeys([](const char* name) { PressGameKey(name); });
  return GameEntry(1);  // shown normally
}

}  // namespace app
