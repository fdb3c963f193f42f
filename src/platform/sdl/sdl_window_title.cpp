// SPDX-License-Identifier: MIT
// The title: the game's own, or for a while a notice.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

namespace platform::sdl {

void SdlWindow::RestoreTitleWhenDue(uint64_t realNow) {
  if (titleRestoreAt_ == 0 || realNow < titleRestoreAt_ || window_ == nullptr) return;
  titleRestoreAt_ = 0;
  SDL_SetWindowTitle(window_.get(), title_.c_str());
}

void SdlWindow::SetTitle(const std::string& title) {
  title_ = title;
  if (titleRestoreAt_ == 0 && window_ != nullptr) SDL_SetWindowTitle(window_.get(), title_.c_str());
}

}  // namespace platform::sdl
