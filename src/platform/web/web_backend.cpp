// SPDX-License-Identifier: MIT
#include "platform/web/web_backend.h"

namespace platform::web {

// Puts the browser's devices on one shared clock, gives the timers their window, then installs the
// roles.
WebBackend::WebBackend()
    : waveOut_(clock_.Clock(), soundCard_), timers_(clock_.Clock()), window_(clock_) {
  timers_.SetWindowHandle(&window_);
  roles_.Install(window_, timers_, display_, waveOut_);
}

WebBackend::~WebBackend() = default;

}  // namespace platform::web
