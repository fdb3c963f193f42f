// SPDX-License-Identifier: MIT
#include "platform/loop_window.h"

#include <algorithm>

#include "platform/stop_signals.h"

namespace platform {

LoopWindow::LoopWindow(virtual_time::LoopClock& clock)
    : clock_(clock), lastInputAt_(clock.Clock().Now()) {
  FollowClock(clock_.Clock());
}

bool LoopWindow::Start() {
  clock_.Hold();
  return Idle();
}

int LoopWindow::RunMessageLoop() {
  Start();
  LoopStarts();
  SetStopPolled(true);
  bool stopDelivered = false;
  while (Live()) {
    TakeEvents();
    // The flag keeps a request that still stands from closing the window again on each later turn,
    // should the game stay live after the first close.
    if (Live() && StopRequested() != 0 && !stopDelivered) {
      stopDelivered = true;
      Deliver({WindowInput::Kind::kClose});
    }
    if (!Live() || !clock_.CatchUp()) break;
    const uint64_t now = virtual_time::LoopClock::RealNowMs();
    const uint64_t due = clock_.MsUntilNextDue(now).value_or(kLongestWaitMs);
    // The shortest wait wins: a timer due in 400 ms with chores due in 100 waits 100, and with
    // nothing due the cap is 250.
    WaitForEvents(std::min({due, kLongestWaitMs, Chores(now)}));
  }
  SetStopPolled(false);
  LoopEnds();
  return QuitCode();
}

void LoopWindow::Deliver(const WindowInput& input) {
  if (!Live()) return;
  // What fell due before the input came runs first, as it does in a replay.
  if (!clock_.CatchUp()) return;
  // Of two inputs at the same virtual time, only the first can get this paint. If the paint ends
  // the program, the input is dropped.
  if (clock_.Clock().Now() != lastInputAt_ && !Idle()) return;  // the replay's wait ends so
  lastInputAt_ = clock_.Clock().Now();
  using Kind = WindowInput::Kind;
  // Dropped before the observer hears of it, though due work has already run and lastInputAt_ has
  // moved.
  if ((input.kind == Kind::kFocusLost && !Focused()) ||
      (input.kind == Kind::kFocusGained && Focused())) {
    return;
  }
  if (observer_) observer_(clock_.TickCount(), input);
  Dispatch(input);
  Idle();
}

}  // namespace platform
