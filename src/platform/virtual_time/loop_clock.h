// SPDX-License-Identifier: MIT
#pragma once
// The game's clock in a window: the virtual clock of a headless run, moved on by the real time
// that passes. Timer ticks and finished sound buffers fall due on it at exact virtual times, as
// in a headless run, so that a session played in the window replays headless tick for tick.
// Real time that the loop could not follow (the process stopped, the machine asleep, a modal
// message) is time the game never sees.
#include <cstdint>
#include <optional>

#include "platform/virtual_time/virtual_clock.h"

namespace platform::virtual_time {

class LoopClock {
 public:
  // The longest the clock moves in one step; real time beyond it is lost to the game.
  static constexpr uint64_t kLongestStepMs = 500;

  // The tick count starts at the low 32 bits of the real time, as a machine's does.
  explicit LoopClock(uint64_t realNow = RealNowMs());

  virtual_time::VirtualClock& Clock() { return clock_; }
  uint32_t StartTick() const { return startTick_; }
  uint32_t TickCount() const { return clock_.TickCount(); }

  // Runs everything that has fallen due by the virtual time the real time stands for, in time
  // order, the clock's after-each hook after each piece. False when the hook stopped it.
  bool CatchUp(uint64_t realNow = RealNowMs());
  // Lets the real time that has passed go by unseen: the clock goes on from where it stands.
  void Hold(uint64_t realNow = RealNowMs());
  // Real milliseconds until the next piece of work falls due (0 when it is due now), or none.
  std::optional<uint64_t> MsUntilNextDue(uint64_t realNow = RealNowMs()) const;

  // Monotonic milliseconds.
  static uint64_t RealNowMs();

 private:
  uint64_t VirtualAt(uint64_t realNow) const;

  uint32_t startTick_;
  uint64_t realOrigin_;
  uint64_t lostMs_ = 0;
  virtual_time::VirtualClock clock_;
};

}  // namespace platform::virtual_time
