#pragma once
// Timers on virtual time: each running timer fires every period, its procedure called on the
// thread that advances the clock, which in headless mode is the UI thread.
#include <cstdint>
#include <map>

#include "platform/headless/virtual_clock.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace platform::headless {

class HeadlessTimers : public Timers, public VirtualSource {
 public:
  explicit HeadlessTimers(VirtualClock& clock);
  ~HeadlessTimers() override;
  HeadlessTimers(const HeadlessTimers&) = delete;
  HeadlessTimers& operator=(const HeadlessTimers&) = delete;

  void Set(uint32_t id, uint32_t periodMs, TimerProc procedure) override;
  void Kill(uint32_t id) override;
  uint32_t TickCount() override { return clock_.TickCount(); }

  // The window handle procedures receive.
  void SetWindowHandle(WindowHandle window) { window_ = window; }
  bool IsRunning(uint32_t id) const { return timers_.count(id) != 0; }
  void KillAll() { timers_.clear(); }

  std::optional<uint64_t> NextDue() override;
  void RunDue(uint64_t now) override;

 private:
  struct Timer {
    uint32_t periodMs = 0;
    TimerProc procedure = nullptr;
    uint64_t due = 0;
    uint64_t order = 0;  // timers due together fire in the order they were set
  };
  std::map<uint32_t, Timer>::iterator Earliest();

  VirtualClock& clock_;
  WindowHandle window_ = nullptr;
  std::map<uint32_t, Timer> timers_;
  uint64_t setCount_ = 0;
};

}  // namespace platform::headless
