// SPDX-License-Identifier: MIT
#pragma once
// The browser platform: the window, its timers, the display and the wave device installed for
// as long as the backend lives. As in the SDL window, the timers and the wave device run on the
// loop's clock, a virtual clock moved on by real time, so a session goes as a headless replay.
#include <memory>

#include "platform/headless/headless_timers.h"
#include "platform/sdl/loop_clock.h"
#include "platform/sdl/paced_wave_out.h"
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

  sdl::LoopClock& Clock() { return clock_; }
  WebWindow& Window() { return window_; }
  WebDisplay& Display() { return display_; }

 private:
  sdl::LoopClock clock_;
  WebAudioOut soundCard_;
  // Made before the timers, so that a buffer finishing on a timer's tick is reported first.
  sdl::PacedWaveOut waveOut_;
  headless::HeadlessTimers timers_;
  WebWindow window_;
  WebDisplay display_;
};

}  // namespace platform::web
