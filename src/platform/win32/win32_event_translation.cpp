// SPDX-License-Identifier: MIT
// The window's messages as the game's inputs: the pen from the left mouse button, keys, focus,
// close; and the window's own work (paint, size, full screen, the raise request).
#include "platform/win32/win32_window.h"

#include <algorithm>

#include "platform/win32/win32_display.h"

namespace platform::win32 {

const char* GameKeyName(WPARAM key, bool extended, bool ctrl, bool alt) {
  if (ctrl || alt) return ctrl && !alt && key == 'Q' ? "ctrl+q" : nullptr;
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kPad[] = {"kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7", "kp8", "kp9"};
  if (key >= '1' && key <= '9') return kDigits[key - '1'];
  if (key >= VK_NUMPAD1 && key <= VK_NUMPAD9) return kPad[key - VK_NUMPAD1];
  if (key == VK_RETURN) return extended ? "kp-enter" : "enter";
  if (key == VK_SPACE) return "space";
  if (key == 'M') return "m";
  if (key == VK_UP) return "up";
  if (key == VK_DOWN) return "down";
  if (key == VK_LEFT) return "left";
  if (key == VK_RIGHT) return "right";
  return nullptr;
}

bool Win32Window::OnPicture(LPARAM lParam) const {
  const RECT picture = PictureRect();
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return PtInRect(&picture, at) != 0;
}

void Win32Window::PenAt(Input::Kind kind, LPARAM lParam) {
  const RECT picture = PictureRect();
  const int scale = Scale();
  // A pen dragged off the picture is one pixel beyond the frame's edge on that side.
  auto frame = [scale](int at, int start, int size) -> uint16_t {
    if (at < start) return kBeforeFrame;
    return static_cast<uint16_t>(std::min((at - start) / scale, size));
  };
  Deliver({kind, frame(static_cast<short>(LOWORD(lParam)), picture.left, kFrameWidth),
           frame(static_cast<short>(HIWORD(lParam)), picture.top, kFrameHeight)});
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr || window->hwnd_ != hwnd) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return window->Translate(message, wParam, lParam);
}

LRESULT Win32Window::Translate(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd_, &paint);
      if (display_ != nullptr) display_->Show(dc);
      ::EndPaint(hwnd_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (penCaptured_) ReleaseCapture();
        penCaptured_ = false;
        if (Focused()) Deliver({Input::Kind::kFocusLost});
      } else if (!Focused()) {
        // Not even to Deliver: the activation that comes inside CreateWindow, before the
        // loop runs, must not move the clock.
        Deliver({Input::Kind::kFocusGained});
      }
      return 0;
    case WM_CLOSE:
      Deliver({Input::Kind::kClose});
      return 0;
    case WM_LBUTTONDOWN:
      if (penCaptured_ || !OnPicture(lParam)) return 0;  // a click on the bars is not the game's
      penCaptured_ = true;
      SetCapture(hwnd_);
      PenAt(Input::Kind::kDown, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (penCaptured_) PenAt(Input::Kind::kMove, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (!penCaptured_) return 0;
      penCaptured_ = false;
      ReleaseCapture();
      PenAt(Input::Kind::kUp, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      penCaptured_ = false;
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN) {  // Alt+Enter
        if (!(lParam & (1 << 30))) ToggleFullscreen();
        return 0;
      }
      break;
    case WM_KEYDOWN: {
      if (lParam & (1 << 30)) return 0;  // held down: no repeats
      const bool ctrl = GetKeyState(VK_CONTROL) < 0;
      if (wParam == VK_F11) {
        ToggleFullscreen();
      } else if (wParam == VK_F12) {
        static_cast<void>(SaveScreenshot());  // the title and a line have told how it went
      } else if (wParam == VK_ESCAPE) {
        Deliver({Input::Kind::kBack});
      } else if (const char* name = GameKeyName(wParam, (lParam >> 24) & 1, ctrl, false)) {
        Deliver({.kind = Input::Kind::kKey, .key = name});
      }
      return 0;
    }
    case WM_DPICHANGED: {
      // Per-monitor aware: the system suggests the window's place on the new monitor.
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      if (message == kRaiseMessage) {
        if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
        SetForegroundWindow(hwnd_);
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace platform::win32
