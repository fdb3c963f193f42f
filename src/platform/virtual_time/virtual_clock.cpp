// SPDX-License-Identifier: MIT
#include "platform/virtual_time/virtual_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform::virtual_time {

void VirtualClock::AddSource(VirtualSource* source) { sources_.push_back(source); }

void VirtualClock::RemoveSource(VirtualSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

std::optional<uint64_t> VirtualClock::NextDue() const {
  std::optional<uint64_t> earliest;
  for (VirtualSource* source : sources_) {
    if (auto next = source->NextDue(); next && (!earliest || *next < *earliest)) earliest = next;
  }
  return earliest;
}

bool VirtualClock::Advance(uint64_t ms) {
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
    // A source that stays due would spin here for ever; that is a fault in the source.
    if (std::find(sources_.begin(), sources_.end(), earliest) != sources_.end()) {
      if (auto next = earliest->NextDue(); next && *next <= now_) {
        std::fprintf(stderr, "korvane: a virtual-time source stayed due at %llu\n",
                     static_cast<unsigned long long>(now_));
        std::abort();
      }
    }
    if (afterEach_ && !afterEach_()) return false;
  }
  now_ = target;
  return true;
}

}  // namespace platform::virtual_time
