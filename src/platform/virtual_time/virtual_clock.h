// SPDX-License-Identifier: MIT
#pragma once
// Virtual time, which every backend runs the game on: it moves only when Advance is called (by
// the script in a headless run, by real time in the window), and everything that falls due on
// the way (timers, finished audio buffers) runs in time order.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::virtual_time {

// Something that has work at given virtual times.
class VirtualSource {
 public:
  virtual ~VirtualSource() = default;
  // The earliest virtual millisecond at which it has work, if any.
  virtual std::optional<uint64_t> NextDue() = 0;
  // Does the work that is due at or before now; afterwards NextDue lies past now.
  virtual void RunDue(uint64_t now) = 0;
};

class VirtualClock {
 public:
  explicit VirtualClock(uint32_t startTick = 0) : now_(startTick) {}

  uint64_t Now() const { return now_; }
  uint32_t TickCount() const { return static_cast<uint32_t>(now_); }

  void AddSource(VirtualSource* source);
  // The earliest time at which any source has work, if any.
  std::optional<uint64_t> NextDue() const;
  void RemoveSource(VirtualSource* source);

  // Runs after every piece of work a source did, as a message loop turns idle between
  // messages; returning false stops the advance there (the program has quit).
  void SetAfterEach(std::function<bool()> afterEach) { afterEach_ = std::move(afterEach); }

  // Moves time forward by ms, stopping at every due time on the way. Sources due at the same
  // millisecond run in the order they were added. False when the after-each hook stopped it
  // early, with the clock left at the time of the work that stopped it.
  bool Advance(uint64_t ms);

 private:
  uint64_t now_;
  std::vector<VirtualSource*> sources_;
  std::function<bool()> afterEach_;
};

}  // namespace platform::virtual_time
