// SPDX-License-Identifier: MIT
// Taking SDL's events and waiting for them; the loop and its order are the LoopWindow's.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

namespace platform::sdl {

void SdlWindow::TakeEvents() {
  SDL_Event event;
  while (!queueEmpty_ && Live() && SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlWindow::WaitForEvents(uint64_t ms) {
  SDL_Event event;
  queueEmpty_ = SDL_WaitEventTimeout(&event, static_cast<int>(ms)) == 0;
  if (!queueEmpty_) HandleEvent(event);
}

uint64_t SdlWindow::Chores(uint64_t realNow) {
  // A later copy's request to come to the front: the socket's watcher says when one waits; with
  // no watcher the socket is looked at this often, and no more.
  if (watched_ ? instance_.RequestWaiting() : realNow >= raiseCheckAt_) {
    raiseCheckAt_ = realNow + kLongestWaitMs;
    if (instance_.TakeRaiseRequest()) {
      SDL_RestoreWindow(window_.get());
      SDL_RaiseWindow(window_.get());
    }
  }
  RestoreTitleWhenDue(realNow);
  return titleRestoreAt_ > realNow ? titleRestoreAt_ - realNow : kLongestWaitMs;
}

}  // namespace platform::sdl
