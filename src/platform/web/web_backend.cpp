// SPDX-License-Identifier: MIT
#include "platform/web/web_backend.h"

namespace platform::web {

WebBackend::WebBackend()
    : waveOut_(clock_.Clock(), soundCard_), timers_(clock_.Clock()), window_(clock_) {
  timers_.SetWindowHandle(&window_);
  SetWindow(&window_);
  SetTimers(&timers_);
  SetDisplay(&display_);
  SetWaveOut(&waveOut_);
}

// This body runs before the members are destroyed, so the four roles are emptied while the objects
// installed in them still exist.
WebBackend::~WebBackend() {
  SetWindow(nullptr);
  SetTimers(nullptr);
  SetDisplay(nullptr);
  SetWaveOut(nullptr);
}

}  // namespace platform::web
