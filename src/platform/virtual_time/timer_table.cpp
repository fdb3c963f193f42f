// SPDX-License-Identifier: MIT
#include "platform/virtual_time/timer_table.h"

#include <algorithm>

namespace platform::virtual_time {

void TimerTable::Set(uint32_t id, uint32_t periodMs, TimerProc procedure, uint64_t now) {
  // A zero period would fire without time passing; the window system rounds it up likewise.
  const uint32_t period = std::max<uint32_t>(periodMs, 1);
  timers_[id] = Timer{period, procedure, now + period, orderCount_++};
}

std::map<uint32_t, TimerTable::Timer>::const_iterator TimerTable::Earliest() const {
  return std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
    return a.second.due != b.second.due ? a.second.due < b.second.due
                                        : a.second.order < b.second.order;
  });
}

std::optional<uint64_t> TimerTable::NextDue() const {
  if (timers_.empty()) return std::nullopt;
  return Earliest()->second.due;
}

bool TimerTable::FireOneDue(uint64_t now, uint32_t tick, WindowHandle window) {
  const auto earliest = Earliest();
  if (earliest == timers_.end() || earliest->second.due > now) return false;
  const uint32_t id = earliest->first;
  Timer& timer = timers_[id];
  // A late loop fires a timer once, not once for every period it missed.
  timer.due += timer.periodMs;
  if (timer.due <= now) timer.due = now + timer.periodMs;
  timer.order = orderCount_++;
  const TimerProc procedure = timer.procedure;
  if (procedure != nullptr) procedure(window, kMsgTimer, id, tick);
  return true;
}

}  // namespace platform::virtual_time
