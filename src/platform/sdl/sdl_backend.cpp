// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform::sdl {

SdlLibrary::SdlLibrary() {
  // SDL keeps the screen saver off by default; a board game has no cause to.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The stop signals are the program's own (platform/stop_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's class names the game, and on Wayland its application id names the desktop
  // entry, which is where the desktop finds the icon; a class already asked for is kept.
  setenv("SDL_VIDEO_X11_WMCLASS", "Korvane", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "korvane", 0);
  // SDL passes the window's title to X11 through the C library's character type, which has to
  // know UTF-8 for the dash of a title notice; nothing else here depends on it.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!started_) {
    error_ = std::string("cannot start SDL: ") + SDL_GetError();
  } else if (RefusedVideoDriver(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
    started_ = false;
    error_ = "cannot open a display";
  }
}

bool RefusedVideoDriver(const char* current, const char* asked) {
  if (current == nullptr) return false;
  if (SDL_strcasecmp(current, "offscreen") != 0 && SDL_strcasecmp(current, "dummy") != 0) {
    return false;
  }
  // SDL_VIDEODRIVER may list several drivers, separated by commas.
  const std::string list = asked != nullptr ? asked : "";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), current) == 0) return false;
    start = end + 1;
  }
  return true;
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

SdlBackend::SdlBackend(const WindowOptions& options)
    : waveOut_(std::make_unique<virtual_time::PacedWaveOut>(clock_.Clock(), soundCard_)),
      timers_(clock_.Clock()),
      window_(clock_, options),
      display_(window_) {
  if (!Ready()) return;
  window_.AttachDisplay(&display_);
  timers_.SetWindowHandle(&window_);
  roles_.Install(window_, timers_, display_, *waveOut_);
}

SdlBackend::~SdlBackend() {
  roles_.Uninstall();
  // The wave device, then the display's texture before the window's renderer, and SDL itself
  // (the library) last of all.
  waveOut_.reset();
  display_.Close();
  window_.AttachDisplay(nullptr);
}

}  // namespace platform::sdl
