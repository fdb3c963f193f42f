// SPDX-License-Identifier: MIT
#include "platform/virtual_time/virtual_timers.h"

namespace platform::virtual_time {

// Runs periodic timers on virtual time: the clock, which must outlive this object, asks the table
// for the next due time and calls RunDue to fire what is due.
VirtualTimers::VirtualTimers(VirtualClock& clock) : clock_(clock) { clock_.AddSource(this); }

VirtualTimers::~VirtualTimers() { clock_.RemoveSource(this); }

void VirtualTimers::Set(uint32_t id, uint32_t periodMs, TimerProc procedure) {
  table_.Set(id, periodMs, procedure, clock_.Now());
}

void VirtualTimers::RunDue(uint64_t now) {
  while (table_.FireOneDue(now, static_cast<uint32_t>(now), window_)) {
  }
}

}  // namespace platform::virtual_time
