// SPDX-License-Identifier: MIT
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/installed_roles.h"
#include "platform/timers.h"
#include "platform/wave_out.h"
#include "platform/window.h"

namespace platform {
namespace {

// Keeps the process-wide pointers to the display, window, timers and wave output, and the mute
// flag. InstalledRoles::Install sets the four pointers and Uninstall clears them; the getters pass
// through Installed, which aborts on a null one. The pointers own nothing, so each object must
// outlive its installation.
Display* installedDisplay = nullptr;
Window* installedWindow = nullptr;
Timers* installedTimers = nullptr;
WaveOut* installedWaveOut = nullptr;
// Atomic, so it may be read and set from different threads; relaxed order is enough because the
// flag publishes no other data.
std::atomic<bool> soundMuted = false;

// Ends the program with the role's name on stderr, since a reference cannot express a missing
// role.
template <typename T>
T& Installed(T* role, const char* name) {
  if (role == nullptr) {
    std::fprintf(stderr, "korvane: the %s was used before a backend installed it\n", name);
    std::abort();
  }
  return *role;
}

}  // namespace

Display& GetDisplay() { return Installed(installedDisplay, "display"); }
void SetDisplay(Display* display) { installedDisplay = display; }
Window& GetWindow() { return Installed(installedWindow, "window"); }
void SetWindow(Window* window) { installedWindow = window; }
Timers& GetTimers() { return Installed(installedTimers, "timer service"); }
void SetTimers(Timers* timers) { installedTimers = timers; }
WaveOut& GetWaveOut() { return Installed(installedWaveOut, "wave output"); }
void SetWaveOut(WaveOut* waveOut) { installedWaveOut = waveOut; }
void SetSoundMuted(bool muted) { soundMuted.store(muted, std::memory_order_relaxed); }
bool SoundMuted() { return soundMuted.load(std::memory_order_relaxed); }

void InstalledRoles::Install(Window& window, Timers& timers, Display& display, WaveOut& waveOut) {
  SetWindow(&window);
  SetTimers(&timers);
  SetDisplay(&display);
  SetWaveOut(&waveOut);
  installed_ = true;
}

void InstalledRoles::Uninstall() {
  // A repeated call does nothing, so it cannot clear roles that another object has installed
  // since.
  if (!installed_) return;
  installed_ = false;
  SetWindow(nullptr);
  SetTimers(nullptr);
  SetDisplay(nullptr);
  SetWaveOut(nullptr);
}

}  // namespace platform
