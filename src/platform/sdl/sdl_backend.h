// SPDX-License-Identifier: MIT
#pragma once
// The real platform: SDL started, the window, its timers, the display and the wave device
// installed for as long as the backend lives, and SDL shut down after all of them. The timers
// and the wave device the game sees run on the loop's clock, a virtual clock moved on by real
// time, so that a session replays headless exactly.
#include <memory>
#include <string>

#include "platform/installed_roles.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/video_driver.h"
#include "platform/virtual_time/loop_clock.h"
#include "platform/virtual_time/paced_wave_out.h"
#include "platform/virtual_time/virtual_timers.h"

namespace platform::sdl {

// Starts SDL's video on construction and shuts all of SDL down on destruction; a member first
// in line, so that it outlives every device.
class SdlLibrary {
 public:
  SdlLibrary();
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }

 private:
  bool started_ = false;
  std::string error_;
};

class SdlBackend {
 public:
  explicit SdlBackend(const WindowOptions& options);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // False when SDL's video could not be started or found no display; nothing is installed
  // then, and Error says which in a few words.
  bool Ready() const { return library_.Started(); }
  const std::string& Error() const { return library_.Error(); }

  virtual_time::LoopClock& Clock() { return clock_; }
  SdlWindow& Window() { return window_; }
  SdlDisplay& Display() { return display_; }
  virtual_time::PacedWaveOut& WaveOut() { return *waveOut_; }

 private:
  SdlLibrary library_;
  virtual_time::LoopClock clock_;
  SdlWaveOut soundCard_;
  // Made before the timers, so that a buffer finishing on a timer's tick is reported first, as
  // on the headless device.
  std::unique_ptr<virtual_time::PacedWaveOut> waveOut_;
  virtual_time::VirtualTimers timers_;
  SdlWindow window_;
  SdlDisplay display_;
  // Last, so that the devices leave the platform before any of them goes.
  InstalledRoles roles_;
};

}  // namespace platform::sdl
