#pragma once
// Timers as deadlines of the window's own event loop, so that every procedure runs on the UI
// thread. The tick count is milliseconds since the machine started, as on the device.
#include <cstdint>
#include <optional>

#include "platform/timer_table.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace platform::sdl {

class SdlTimers : public Timers {
 public:
  void Set(uint32_t id, uint32_t periodMs, TimerProc procedure) override;
  void Kill(uint32_t id) override { table_.Kill(id); }
  uint32_t TickCount() override { return static_cast<uint32_t>(NowMs()); }

  // Monotonic milliseconds; the tick count is their low 32 bits.
  static uint64_t NowMs();

  void SetWindowHandle(WindowHandle window) { window_ = window; }
  void KillAll() { table_.KillAll(); }
  // Milliseconds until the next tick is due (0 when one is due now), or none.
  std::optional<uint64_t> MsUntilNextDue() const;
  // Fires one timer that is due by now; false when none is.
  bool FireOneDue();

 private:
  WindowHandle window_ = nullptr;
  TimerTable table_;
};

}  // namespace platform::sdl
