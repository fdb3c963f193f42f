// SPDX-License-Identifier: MIT
#pragma once
// Every headless device on one virtual clock, installed as the platform for as long as the
// backend lives: what the headless program runs on, and what the game's tests run on.
#include <cstdint>
#include <string>

#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window.h"
#include "platform/installed_roles.h"
#include "platform/virtual_time/virtual_clock.h"
#include "platform/virtual_time/virtual_timers.h"
#include "platform/virtual_time/virtual_wave_out.h"

namespace platform::headless {

constexpr uint32_t kLowColourBuild = 11000;
constexpr int32_t kLowColourYPitch = 480;

struct HeadlessOptions {
  uint32_t startTick = 0;
  DisplayLayout display;  // size, pitches, pixel format, whether there is memory at all
  // An older platform build with a y pitch of 480, so that the display probe dithers.
  bool lowColour = false;
  uint32_t waveDeviceCount = 1;
  std::string audioOutPath;  // empty: nothing is written
};

class HeadlessBackend {
 public:
  explicit HeadlessBackend(const HeadlessOptions& options = {});
  // Removes the devices from the platform again and restores the platform build.
  ~HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  virtual_time::VirtualClock& Clock() { return clock_; }
  HeadlessWindow& Window() { return window_; }
  virtual_time::VirtualTimers& Timers() { return timers_; }
  HeadlessDisplay& Display() { return display_; }
  virtual_time::VirtualWaveOut& WaveOut() { return waveOut_; }

  // Lets ms of virtual time pass, every timer tick and finished buffer in time order, a pending
  // paint sent after each. False when the program ended on the way.
  bool Wait(uint64_t ms);

 private:
  uint32_t previousBuild_;
  virtual_time::VirtualClock clock_;
  // Made before the timers, so a buffer that finishes on a timer's tick is reported first.
  virtual_time::VirtualWaveOut waveOut_;
  virtual_time::VirtualTimers timers_;
  HeadlessWindow window_;
  HeadlessDisplay display_;
  // Last, so that the devices leave the platform before any of them goes.
  InstalledRoles roles_;
};

}  // namespace platform::headless
