// SPDX-License-Identifier: MIT
// Full screen: the window without its frame over the whole monitor, and back where it was.
#include "platform/win32/win32_window.h"

namespace platform::win32 {

void Win32Window::ToggleFullscreen() {
  if (hwnd_ == nullptr) return;
  if (!fullscreen_) {
    placement_.length = sizeof placement_;
    GetWindowPlacement(hwnd_, &placement_);
    const RECT monitor = MonitorArea(hwnd_, true);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(hwnd_, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  } else {
    SetWindowLongPtrW(hwnd_, GWL_STYLE, kWindowStyle | WS_VISIBLE);
    SetWindowPlacement(hwnd_, &placement_);
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  }
  fullscreen_ = !fullscreen_;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

}  // namespace platform::win32
