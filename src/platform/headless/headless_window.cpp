// SPDX-License-Identifier: MIT
#include "platform/headless/headless_window.h"

#include <cstdio>

namespace platform::headless {

// Runs a window without a display by calling the window procedure straight from Send, so a message
// is handled before the call that raised it returns. Input and focus calls become messages at
// once, while Invalidate only sets a flag that Idle later turns into a paint. Create has to come
// first, since Send answers 0 without a window.
WindowHandle HeadlessWindow::Create(const std::string& title, WindowProcFn procedure) {
  title_ = title;
  procedure_ = procedure;
  created_ = true;
  exists_ = true;
  // An answer of -1 refuses the window. The procedure gets no close message, but still gets the
  // destroy message.
  if (Send(kMsgCreate, 0, 0) == -1) {
    DefaultProcedure(kMsgClose, 0, 0);
    return nullptr;
  }
  // Showing the window gives it the focus and leaves it to be painted.
  foreground_ = true;
  Send(kMsgSetFocus, 0, 0);
  Invalidate();
  return this;
}

void HeadlessWindow::Invalidate() {
  if (exists_) paintPending_ = true;
}

DeviceContext HeadlessWindow::BeginPaint() {
  paintPending_ = false;
  return &deviceContext_;
}

intptr_t HeadlessWindow::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!exists_ || procedure_ == nullptr) return 0;
  return procedure_(this, message, wParam, lParam);
}

intptr_t HeadlessWindow::DefaultProcedure(uint32_t message, uintptr_t, intptr_t) {
  switch (message) {
    case kMsgClose:
      if (exists_) {
        // Sent while exists_ is still true, or Send would drop it.
        Send(kMsgDestroy, 0, 0);
        exists_ = false;
        paintPending_ = false;
        foreground_ = false;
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

bool HeadlessWindow::Idle() {
  if (Ended()) return false;
  // One paint per idle turn: a paint that invalidates again is painted at the next one.
  if (paintPending_) Send(kMsgPaint, 0, 0);
  // Asked again because the paint's handler may have quit or closed the window.
  return !Ended();
}

int HeadlessWindow::RunMessageLoop() {
  if (Idle()) {
    if (loop_) return loop_();
    Close();
  }
  return quitCode_;
}

void HeadlessWindow::PostQuit(int code) {
  // The first quit wins: after PostQuit(3), PostQuit(0) leaves the code at 3.
  if (quitPosted_) return;
  quitPosted_ = true;
  quitCode_ = code;
}

void HeadlessWindow::MessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

void HeadlessWindow::LoseFocus() {
  // Cleared before the message, so IsForeground already answers false inside the procedure.
  foreground_ = false;
  Send(kMsgKillFocus, 0, 0);
}

void HeadlessWindow::GainFocus() {
  foreground_ = true;
  Send(kMsgSetFocus, 0, 0);
}

void HeadlessWindow::PenDown(uint16_t x, uint16_t y) {
  penDown_ = true;
  Send(kMsgLButtonDown, kKeyLButton, PointParam(x, y));
}

void HeadlessWindow::PenMove(uint16_t x, uint16_t y) {
  Send(kMsgMouseMove, penDown_ ? kKeyLButton : 0, PointParam(x, y));
}

void HeadlessWindow::PenUp(uint16_t x, uint16_t y) {
  penDown_ = false;
  Send(kMsgLButtonUp, 0, PointParam(x, y));
}

}  // namespace platform::headless
