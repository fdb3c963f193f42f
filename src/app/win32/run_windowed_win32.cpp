// SPDX-License-Identifier: MIT
// The windowed game on Win32.
#include <cstdio>

#include "app/run_windowed.h"
#include "app/window_session.h"
#include "platform/win32/win32_backend.h"

namespace app {

// Game controllers reach the SDL window only; the help leaves them out here.
const bool kWindowHasPads = false;

int RunWindowed(const CommandLine& commandLine) {
  // Said before any window opens, rather than a game on one screen passed off as online.
  if (commandLine.online) {
    std::fprintf(stderr, "korvane: this build of the game plays no online matches\n");
    return 2;
  }
  platform::win32::WindowOptions options;
  options.scale = static_cast<int>(commandLine.scale);
  options.fullscreen = commandLine.fullscreen;
  platform::win32::Win32Backend backend(options);
  return PlayInWindow(backend.Window(), backend.Clock().StartTick(), commandLine);
}

}  // namespace app
