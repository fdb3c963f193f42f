// SPDX-License-Identifier: MIT
#pragma once
// Timers on virtual time: each running timer fires every period, its procedure called on the
// thread that advances the clock, which in every backend is the UI thread.
#include <cstdint>

#include "platform/virtual_time/virtual_clock.h"
#include "platform/virtual_time/timer_table.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace platform::virtual_time {

class VirtualTimers : public Timers, public VirtualSource {
 public:
  explicit VirtualTimers(VirtualClock& clock);
  ~VirtualTimers() override;
  VirtualTimers(const VirtualTimers&) = delete;
  VirtualTimers& operator=(const VirtualTimers&) = delete;

  void Set(uint32_t id, uint32_t periodMs, TimerProc procedure) override;
  void Kill(uint32_t id) override { table_.Kill(id); }
  uint32_t TickCount() override { return clock_.TickCount(); }

  // The window handle procedures receive.
  void SetWindowHandle(WindowHandle window) { window_ = window; }
  bool IsRunning(uint32_t id) const { return table_.IsRunning(id); }

  std::optional<uint64_t> NextDue() override { return table_.NextDue(); }
  void RunDue(uint64_t now) override;

 private:
  VirtualClock& clock_;
  WindowHandle window_ = nullptr;
  TimerTable table_;
};

}  // namespace platform::virtual_time
