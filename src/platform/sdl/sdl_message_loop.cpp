// SPDX-License-Identifier: MIT
// The message loop, and the order in which the game receives each input.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/stop_signals.h"

namespace platform::sdl {

namespace {

// The loop looks for a later copy's request to come to the front this often, and no more.
constexpr uint64_t kLongestWaitMs = 250;

}  // namespace

int SdlWindow::RunMessageLoop() {
  // The time spent opening the window is not the game's: it goes on from its first tick.
  clock_.Hold();
  PaintIfPending();
  // A wait that timed out has just found the queue empty; asking again at once would only
  // read the X connection once more for nothing.
  bool queueEmpty = false;
  uint64_t raiseCheckAt = 0;
  // A stop signal closes the window as its close button would, so that the outputs are
  // finished on the way out; the wait below is short enough for it to be seen at once.
  SetStopPolled(true);
  bool stopDelivered = false;
  while (Live()) {
    SDL_Event event;
    while (!queueEmpty && Live() && SDL_PollEvent(&event)) HandleEvent(event);
    if (Live() && StopRequested() != 0 && !stopDelivered) {
      stopDelivered = true;
      Deliver({Input::Kind::kClose});
    }
    if (!Live()) break;
    if (const uint64_t realNow = virtual_time::LoopClock::RealNowMs(); realNow >= raiseCheckAt) {
      raiseCheckAt = realNow + kLongestWaitMs;
      if (instance_.TakeRaiseRequest()) {
        SDL_RestoreWindow(window_.get());
        SDL_RaiseWindow(window_.get());
      }
    }
    if (!clock_.CatchUp()) break;
    const uint64_t now = virtual_time::LoopClock::RealNowMs();
    RestoreTitleWhenDue(now);
    uint64_t wait = std::min(clock_.MsUntilNextDue(now).value_or(kLongestWaitMs), kLongestWaitMs);
    if (titleRestoreAt_ != 0) wait = std::min(wait, titleRestoreAt_ - now);
    queueEmpty = SDL_WaitEventTimeout(&event, static_cast<int>(wait)) == 0;
    if (!queueEmpty) HandleEvent(event);
  }
  SetStopPolled(false);
  return QuitCode();
}

void SdlWindow::Deliver(const Input& input) {
  if (!Live()) return;
  // What fell due before the input came runs first, as it does in a replay.
  if (!clock_.CatchUp()) return;
  if (clock_.Clock().Now() != lastInputAt_) PaintIfPending();  // the replay's wait ends so
  if (!Live()) return;
  lastInputAt_ = clock_.Clock().Now();
  if (observer_) observer_(clock_.TickCount(), input);
  const intptr_t point = PointParam(input.x, input.y);
  switch (input.kind) {
    case Input::Kind::kDown:
      Send(kMsgLButtonDown, kKeyLButton, point);
      break;
    case Input::Kind::kMove:
      Send(kMsgMouseMove, kKeyLButton, point);
      break;
    case Input::Kind::kUp:
      Send(kMsgLButtonUp, 0, point);
      break;
    case Input::Kind::kFocusLost:
      SetFocus(false);
      break;
    case Input::Kind::kFocusGained:
      SetFocus(true);
      break;
    case Input::Kind::kBack:
      if (back_) back_();
      break;
    case Input::Kind::kClose:
      Send(kMsgClose, 0, 0);
      break;
    case Input::Kind::kKey:
      if (keys_ && input.key != nullptr) keys_(input.key);
      break;
    case Input::Kind::kPad:
      if (pads_ && input.key != nullptr) pads_(input.key);
      break;
  }
  PaintIfPending();
}

}  // namespace platform::sdl
