// SPDX-License-Identifier: MIT
#pragma once
// A window on real time: the loop's clock moved on between the window system's events, so that
// every timer and finished sound buffer runs on the UI thread at its own virtual time, and the
// game sees exactly what a headless run of the same inputs sees. Each input is delivered after
// everything that fell due before it, and is followed by one paint of a pending invalidation,
// as is every timer tick and finished buffer; a replay's wait before an input ends with one
// too. A backend translates its own events into inputs and waits in its own way; the loop, its
// order and the stop signal's close are here.
#include <cstdint>
#include <functional>

#include "platform/virtual_time/loop_clock.h"
#include "platform/window_rules.h"

namespace platform {

class LoopWindow : public WindowRules {
 public:
  // The loop looks at the window system at least this often, whatever the clock waits for.
  static constexpr uint64_t kLongestWaitMs = 250;

  explicit LoopWindow(virtual_time::LoopClock& clock);

  // Turns until the program quits or its window is gone; a stop signal closes the window as
  // its close button would, so that the outputs are finished on the way out.
  int RunMessageLoop() override;

  // One input to the game, in the order described above; public so that tests can feed them.
  // A focus input that changes nothing is not the game's.
  void Deliver(const WindowInput& input);
  // Told of every input just before the game receives it, with the tick it receives it at.
  void SetInputObserver(std::function<void(uint32_t tick, const WindowInput&)> observer) {
    observer_ = std::move(observer);
  }
  // One idle turn of the loop: the pending paint, if any.
  using WindowRules::Idle;

 protected:
  // Every event the window system has queued, translated into inputs.
  virtual void TakeEvents() = 0;
  // Waits until the window system has an event or ms have passed.
  virtual void WaitForEvents(uint64_t ms) = 0;
  // The backend's own work between turns (a title to restore, a later copy's request to come
  // to the front), at real time now; the longest the loop may wait before the next.
  virtual uint64_t Chores(uint64_t) { return kLongestWaitMs; }
  // The loop starting and ending, for a backend that holds something for its length.
  virtual void LoopStarts() {}
  virtual void LoopEnds() {}

  // The loop about to turn: the time spent opening the window (or standing in a message box)
  // is not the game's, and the pending paint goes out. False when the program is already over.
  bool Start();
  // One turn: what has fallen due by now, and the paint. False once the program is over.
  bool Turn() { return clock_.CatchUp() && Idle(); }

  virtual_time::LoopClock& Clock() { return clock_; }

 private:
  virtual_time::LoopClock& clock_;
  std::function<void(uint32_t, const WindowInput&)> observer_;
  uint64_t lastInputAt_;  // the clock's time of the last input delivered
};

}  // namespace platform
