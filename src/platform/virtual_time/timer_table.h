// SPDX-License-Identifier: MIT
#pragma once
// The running timers of a backend and their next due times; the backend's loop decides when
// "now" is and fires what is due.
#include <cstdint>
#include <map>
#include <optional>

#include "platform/timers.h"
#include "platform/window.h"

namespace platform::virtual_time {

class TimerTable {
 public:
  // Starts the timer, or restarts a running one, its first tick one period from now.
  void Set(uint32_t id, uint32_t periodMs, TimerProc procedure, uint64_t now);
  void Kill(uint32_t id) { timers_.erase(id); }
  void KillAll() { timers_.clear(); }
  bool IsRunning(uint32_t id) const { return timers_.count(id) != 0; }

  std::optional<uint64_t> NextDue() const;
  // Fires the timer due first, if one is due by now, and gives it its next due time; its
  // procedure may set or kill any timer. tick is the tick count handed to the procedure.
  bool FireOneDue(uint64_t now, uint32_t tick, WindowHandle window);

 private:
  struct Timer {
    uint32_t periodMs = 0;
    TimerProc procedure = nullptr;
    uint64_t due = 0;
    uint64_t order = 0;  // timers due together fire in the order they were set or last fired
  };
  std::map<uint32_t, Timer>::const_iterator Earliest() const;

  std::map<uint32_t, Timer> timers_;
  uint64_t orderCount_ = 0;
};

}  // namespace platform::virtual_time
