// SPDX-License-Identifier: MIT
// The windowed game on Win32.
#include "app/run_windowed.h"
#include "app/window_session.h"
#include "platform/win32/win32_backend.h"

namespace app {

int RunWindowed(const CommandLine& commandLine) {
  platform::win32::WindowOptions options;
  options.scale = static_cast<int>(commandLine.scale);
  options.fullscreen = commandLine.fullscreen;
  platform::win32::Win32Backend backend(options);
  return PlayInWindow(backend.Window(), backend.Clock().StartTick(), commandLine);
}

}  // namespace app
