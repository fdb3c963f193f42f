// SPDX-License-Identifier: MIT
#pragma once
// The four devices of a backend installed as the platform for as long as this holder lives, or
// until it is told to take them out. A backend keeps it as its last member, so that the devices
// leave the platform before any of them is destroyed.
#include "platform/display.h"
#include "platform/timers.h"
#include "platform/wave_out.h"
#include "platform/window.h"

namespace platform {

class InstalledRoles {
 public:
  InstalledRoles() = default;
  ~InstalledRoles() { Uninstall(); }
  InstalledRoles(const InstalledRoles&) = delete;
  InstalledRoles& operator=(const InstalledRoles&) = delete;

  void Install(Window& window, Timers& timers, Display& display, WaveOut& waveOut);
  // Installs nullptr for each, once; for a backend whose destructor must end its devices in an
  // order of its own first.
  void Uninstall();

 private:
  bool installed_ = false;
};

}  // namespace platform
