// SPDX-License-Identifier: MIT
#include "platform/virtual_time/loop_clock.h"

#include <time.h>

namespace platform::virtual_time {

// Maps real milliseconds to virtual ones: startTick_ plus the time passed since realOrigin_, less
// lostMs_. CatchUp moves the clock to that point; time cut off there or passed over by Hold is
// added to lostMs_, so it is not caught up later.
LoopClock::LoopClock(uint64_t realNow)
    : startTick_(static_cast<uint32_t>(realNow)), realOrigin_(realNow), clock_(startTick_) {}

uint64_t LoopClock::RealNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

uint64_t LoopClock::VirtualAt(uint64_t realNow) const {
  // The unsigned subtraction would wrap if realNow came before the origin.
  const uint64_t passed = realNow > realOrigin_ ? realNow - realOrigin_ : 0;
  return startTick_ + (passed > lostMs_ ? passed - lostMs_ : 0);
}

bool LoopClock::CatchUp(uint64_t realNow) {
  const uint64_t now = clock_.Now();
  uint64_t target = VirtualAt(realNow);
  if (target <= now) return true;
  if (target - now > kLongestStepMs) {
    // With the clock at 1000 and the target at 1700, 200 ms are lost and the clock goes to 1500.
    lostMs_ += target - now - kLongestStepMs;
    target = now + kLongestStepMs;
  }
  return clock_.Advance(target - now);
}

void LoopClock::Hold(uint64_t realNow) {
  const uint64_t target = VirtualAt(realNow);
  if (target > clock_.Now()) lostMs_ += target - clock_.Now();
}

std::optional<uint64_t> LoopClock::MsUntilNextDue(uint64_t realNow) const {
  const auto due = clock_.NextDue();
  if (!due) return std::nullopt;
  const uint64_t now = VirtualAt(realNow);
  return *due > now ? *due - now : 0;
}

}  // namespace platform::virtual_time
