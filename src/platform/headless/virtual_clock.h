#pragma once
// Virtual time for the headless backend: it moves only when Advance is called, and everything
// that falls due on the way (timers, finished audio buffers) runs in time order.
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::headless {

// Something that has work at given virtual times.
class VirtualSource {
 public:
  virtual ~VirtualSource() = default;
  // The earliest virtual millisecond at which it has work, if any.
  virtual std::optional<uint64_t> NextDue() = 0;
  // Does the work that is due at or before now.
  virtual void RunDue(uint64_t now) = 0;
};

class VirtualClock {
 public:
  explicit VirtualClock(uint32_t startTick = 0) : now_(startTick) {}

  uint64_t Now() const { return now_; }
  uint32_t TickCount() const { return static_cast<uint32_t>(now_); }

  void AddSource(VirtualSource* source);
  void RemoveSource(VirtualSource* source);

  // Moves time forward by ms, stopping at every due time on the way.
  void Advance(uint64_t ms);

 private:
  uint64_t now_;
  std::vector<VirtualSource*> sources_;
};

}  // namespace platform::headless
