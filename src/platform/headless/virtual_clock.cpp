#include "platform/headless/virtual_clock.h"

#include <algorithm>

namespace platform::headless {

void VirtualClock::AddSource(VirtualSource* source) { sources_.push_back(source); }

void VirtualClock::RemoveSource(VirtualSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void VirtualClock::Advance(uint64_t ms) {
  const uint64_t target = now_ + ms;
  for (;;) {
    // Sources may add or remove work (or each other) while running, so look afresh each time.
    VirtualSource* earliest = nullptr;
    uint64_t due = target + 1;
    for (VirtualSource* source : sources_) {
      if (auto next = source->NextDue(); next && *next < due) {
        due = *next;
        earliest = source;
      }
    }
    if (earliest == nullptr) break;
    now_ = std::max(now_, due);
    earliest->RunDue(now_);
  }
  now_ = target;
}

}  // namespace platform::headless
