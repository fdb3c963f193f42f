#include "platform/headless/headless_timers.h"

#include <algorithm>

namespace platform::headless {

HeadlessTimers::HeadlessTimers(VirtualClock& clock) : clock_(clock) { clock_.AddSource(this); }

HeadlessTimers::~HeadlessTimers() { clock_.RemoveSource(this); }

void HeadlessTimers::Set(uint32_t id, uint32_t periodMs, TimerProc procedure) {
  // A zero period would fire without time passing; the window system rounds it up likewise.
  const uint32_t period = std::max<uint32_t>(periodMs, 1);
  timers_[id] = Timer{period, procedure, clock_.Now() + period, setCount_++};
}

void HeadlessTimers::Kill(uint32_t id) { timers_.erase(id); }

std::map<uint32_t, HeadlessTimers::Timer>::iterator HeadlessTimers::Earliest() {
  return std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
    return a.second.due != b.second.due ? a.second.due < b.second.due
                                        : a.second.order < b.second.order;
  });
}

std::optional<uint64_t> HeadlessTimers::NextDue() {
  if (timers_.empty()) return std::nullopt;
  return Earliest()->second.due;
}

void HeadlessTimers::RunDue(uint64_t now) {
  // The procedures may set or kill any timer, themselves included, so look afresh each time.
  for (auto earliest = Earliest(); earliest != timers_.end() && earliest->second.due <= now;
       earliest = Earliest()) {
    const uint32_t id = earliest->first;
    Timer& timer = earliest->second;
    timer.due = now + timer.periodMs;
    timer.order = setCount_++;
    if (timer.procedure != nullptr) {
      timer.procedure(window_, kMsgTimer, id, static_cast<uint32_t>(now));
    }
  }
}

}  // namespace platform::headless
