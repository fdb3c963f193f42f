// SPDX-License-Identifier: MIT
#include "platform/window_rules.h"

namespace platform {

// Turns inputs, paints and closes into messages for one window procedure, and keeps the paint,
// focus, pen and quit state behind them. Open comes first, because it stores the procedure that
// Send calls; Idle then sends pending paints and Dispatch passes inputs on. The destructor takes
// the idle callback off the clock, since that callback holds a pointer to this object.
WindowRules::~WindowRules() {
  if (clock_ != nullptr) clock_->SetAfterEach(nullptr);
}

void WindowRules::FollowClock(virtual_time::VirtualClock& clock) {
  clock_ = &clock;
  clock.SetAfterEach([this] { return Idle(); });
}

DeviceContext WindowRules::BeginPaint() {
  // Cleared at the start of the paint, so an Invalidate made while painting survives until the
  // next idle turn.
  paintPending_ = false;
  return &deviceContext_;
}

intptr_t WindowRules::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!IsOpen() || procedure_ == nullptr) return 0;
  return procedure_(this, message, wParam, lParam);
}

intptr_t WindowRules::DefaultProcedure(uint32_t message, uintptr_t, intptr_t) {
  switch (message) {
    case kMsgClose:
      if (IsOpen()) {
        // The destroy message goes out before TakeDown, because Send drops messages once the
        // window is no longer open.
        Send(kMsgDestroy, 0, 0);
        TakeDown();
        Forget();
      }
      return 0;
    case kMsgPaint:
      // A paint left to the window system still validates the window.
      BeginPaint();
      EndPaint();
      return 0;
    default:
      return 0;
  }
}

void WindowRules::PostQuit(int code) {
  if (quitPosted_) return;
  quitPosted_ = true;
  quitCode_ = code;
}

bool WindowRules::Open(WindowProcFn procedure) {
  procedure_ = procedure;
  created_ = true;
  if (Send(kMsgCreate, 0, 0) == -1) return false;
  // Showing the window gives it the focus and leaves it to be painted.
  SetFocus(true);
  Invalidate();
  return true;
}

bool WindowRules::Idle() {
  if (Ended()) return false;
  PaintIfPending();
  // Asked again, because the paint may have made the procedure quit or destroy the window.
  return !Ended();
}

void WindowRules::Dispatch(const WindowInput& input) {
  using Kind = WindowInput::Kind;
  const intptr_t point = PointParam(input.x, input.y);
  switch (input.kind) {
    case Kind::kDown:
      penDown_ = true;
      Send(kMsgLButtonDown, kKeyLButton, point);
      break;
    case Kind::kMove:
      Send(kMsgMouseMove, penDown_ ? kKeyLButton : 0, point);
      break;
    case Kind::kUp:
      penDown_ = false;
      Send(kMsgLButtonUp, 0, point);
      break;
    case Kind::kFocusLost:
      SetFocus(false);
      break;
    case Kind::kFocusGained:
      SetFocus(true);
      break;
    case Kind::kBack:
      if (back_) back_();
      break;
    case Kind::kClose:
      Send(kMsgClose, 0, 0);
      break;
    case Kind::kKey:
      if (keys_ && input.key != nullptr) keys_(input.key);
      break;
    case Kind::kPad:
      if (pads_ && input.key != nullptr) pads_(input.key);
      break;
  }
}

void WindowRules::SetFocus(bool focused) {
  focused_ = focused;
  Send(focused ? kMsgSetFocus : kMsgKillFocus, 0, 0);
}

}  // namespace platform
