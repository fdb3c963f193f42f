// SPDX-License-Identifier: MIT
#pragma once
// The Windows platform: the window, its timers, the display and the wave device installed for
// as long as the backend lives. The timers and the wave device run on the loop's clock, a
// virtual clock moved on by real time, so that a session goes as its headless replay would.
#include "platform/installed_roles.h"
#include "platform/virtual_time/loop_clock.h"
#include "platform/virtual_time/paced_wave_out.h"
#include "platform/virtual_time/virtual_timers.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_wave_out.h"
#include "platform/win32/win32_window.h"

namespace platform::win32 {

class Win32Backend {
 public:
  explicit Win32Backend(const WindowOptions& options);
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  virtual_time::LoopClock& Clock() { return clock_; }
  Win32Window& Window() { return window_; }

 private:
  virtual_time::LoopClock clock_;
  Win32WaveOut soundCard_;
  // Made before the timers, so that a buffer finishing on a timer's tick is reported first.
  virtual_time::PacedWaveOut waveOut_;
  virtual_time::VirtualTimers timers_;
  Win32Window window_;
  Win32Display display_;
  // Last, so that the devices leave the platform before any of them goes.
  InstalledRoles roles_;
};

}  // namespace platform::win32
