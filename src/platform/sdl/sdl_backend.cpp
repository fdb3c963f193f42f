// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform::sdl {

namespace {

constexpr const char* kNoDisplay =
    "cannot open a display (is DISPLAY or WAYLAND_DISPLAY set? --headless runs without one)";

}  // namespace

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
  // The user's SDL_VIDEODRIVER is taken as it is; otherwise the drivers are the game's choice,
  // which also stands over an empty SDL_VIDEODRIVER.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string chosen =
      ChosenVideoDrivers(asked, std::getenv("WAYLAND_SOCKET"), std::getenv("WAYLAND_DISPLAY"),
                         std::getenv("XDG_RUNTIME_DIR"));
  if (!chosen.empty()) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, chosen.c_str(), SDL_HINT_OVERRIDE);
  }
  started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!started_ && chosen.empty()) {
    error_ = std::string("cannot start SDL: ") + SDL_GetError();
  } else if (!started_ || RefusedVideoDriver(SDL_GetCurrentVideoDriver(), asked)) {
    started_ = false;
    error_ = kNoDisplay;
  }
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
