/*
 * Turns timer deadlines into waits and firings measured on the monotonic clock, so setting the
 * wall clock moves no timer.
 */
#include "platform/sdl/sdl_timers.h"

#include <time.h>

namespace platform::sdl {

uint64_t SdlTimers::NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

void SdlTimers::Set(uint32_t id, uint32_t periodMs, TimerProc procedure) {
  table_.Set(id, periodMs, procedure, NowMs());
}

std::optional<uint64_t> SdlTimers::MsUntilNextDue() const {
  const auto due = table_.NextDue();
  if (!due) return std::nullopt;
  const uint64_t now = NowMs();
  // An overdue deadline gives 0, because the unsigned subtraction would wrap to an enormous wait.
  return *due > now ? *due - now : 0;
}

bool SdlTimers::FireOneDue() {
  const uint64_t now = NowMs();
  return table_.FireOneDue(now, static_cast<uint32_t>(now), window_);
}

}  // namespace platform::sdl
