// SPDX-License-Identifier: MIT
#pragma once
// The browser platform: the window, its timers, the display and the wave device installed for
// as long as the backend lives. As in the SDL window, the timers and the wave device run on the
// loop's clock, a virtual clock moved on by real time, so a session goes as a headless replay.
#include <memory>

#include "platform/installed_roles.h"
#include "platform/virtual_time/loop_clock.h"
#include "platform/virtual_time/paced_wave_out.h"
#include "platform/virtual_time/virtual_timers.h"
#include "platform/web/web_audio_out.h"
#include "platform/web/web_display.h"
#include "platform/web/web_window.h"

namespace platform::web {

class WebBackend {
 public:
  WebBackend();
  ~WebBackend();
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  virtual_time::LoopClock& Clock() { return clock_; }
  WebWindow& Window() { return window_; }
  WebDisplay& Display() { return display_; }

 private:
  virtual_time::LoopClock clock_;
  WebAudioOut soundCard_;
  // Made before the timers, so that a buffer finishing on a timer's tick is reported first.
  virtual_time::PacedWaveOut waveOut_;
  virtual_time::VirtualTimers timers_;
  WebWindow window_;
  WebDisplay display_;
  // Last, so that the devices leave the platform before any of them goes.
  InstalledRoles roles_;
};

}  // namespace platform::web
