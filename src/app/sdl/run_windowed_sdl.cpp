// SPDX-License-Identifier: MIT
// The windowed game on SDL, with the window icon compiled into the program.
#include <cstdio>

#include "app/run_windowed.h"
#include "app/window_icon.h"
#include "app/window_session.h"
#include "platform/sdl/sdl_backend.h"

namespace app {

int RunWindowed(const CommandLine& commandLine) {
  platform::sdl::WindowOptions options;
  options.scale = static_cast<int>(commandLine.scale);
  options.fullscreen = commandLine.fullscreen;
  options.iconPng = kWindowIconPng;
  options.iconPngSize = kWindowIconPngSize;
  // The backend outlives the game, which shuts its sound down before returning, so SDL stops
  // only after the wave device is closed.
  platform::sdl::SdlBackend backend(options);
  if (!backend.Ready()) {
    std::fprintf(stderr, "korvane: %s\n", backend.Error().c_str());
    return 1;
  }
  // A recording that stops says so in the title for a while too.
  return PlayInWindow(backend.Window(), backend.Clock().StartTick(), commandLine,
                      [&backend](const std::string& notice) {
                        backend.Window().ShowTitleNotice(notice);
                      });
}

}  // namespace app
