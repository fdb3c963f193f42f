// SPDX-License-Identifier: MIT
#include "platform/win32/win32_backend.h"

namespace platform::win32 {

// Window and display need each other: the display takes the window when built, and the window gets
// its pointer back here.
Win32Backend::Win32Backend(const WindowOptions& options)
    : waveOut_(clock_.Clock(), soundCard_),
      timers_(clock_.Clock()),
      window_(clock_, options),
      display_(window_) {
  window_.AttachDisplay(&display_);
  timers_.SetWindowHandle(&window_);
  roles_.Install(window_, timers_, display_, waveOut_);
}

}  // namespace platform::win32
