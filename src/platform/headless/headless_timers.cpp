// SPDX-License-Identifier: MIT
#include "platform/headless/headless_timers.h"

namespace platform::headless {

// Joins the clock as a source for as long as it lives, so the clock must outlive it. RunDue fires
// one due timer at a time until none is left.
HeadlessTimers::HeadlessTimers(VirtualClock& clock) : clock_(clock) { clock_.AddSource(this); }

HeadlessTimers::~HeadlessTimers() { clock_.RemoveSource(this); }

void HeadlessTimers::Set(uint32_t id, uint32_t periodMs, TimerProc procedure) {
  table_.Set(id, periodMs, procedure, clock_.Now());
}

void HeadlessTimers::RunDue(uint64_t now) {
  while (table_.FireOneDue(now, static_cast<uint32_t>(now), window_)) {
  }
}

}  // namespace platform::headless
