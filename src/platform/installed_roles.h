// SPDX-License-Identifier: MIT
#pragma once
// The four devices of a backend installed as the platform for as long as this holder lives, or
// until it is told to take them out. A backend keeps it as its last member, so that the devices
// leave the platform before any of them is destroyed. What needs one role only (a test's
// fixture, a benchmark) holds an InstalledRole.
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

inline void SetRole(Display* display) { SetDisplay(display); }
inline void SetRole(Timers* timers) { SetTimers(timers); }
inline void SetRole(WaveOut* waveOut) { SetWaveOut(waveOut); }
inline void SetRole(Window* window) { SetWindow(window); }

// One device installed as its role for as long as this holder lives.
template <typename Role>
class InstalledRole {
 public:
  explicit InstalledRole(Role& device) { SetRole(&device); }
  ~InstalledRole() { SetRole(static_cast<Role*>(nullptr)); }
  InstalledRole(const InstalledRole&) = delete;
  InstalledRole& operator=(const InstalledRole&) = delete;
};

}  // namespace platform
