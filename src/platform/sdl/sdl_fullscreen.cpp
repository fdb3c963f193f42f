// SPDX-License-Identifier: MIT
// Full screen on and off (F11, Alt+Enter).
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

namespace platform::sdl {

void SdlWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  shownKnown_ = false;
  ShowAgain();
}

}  // namespace platform::sdl
