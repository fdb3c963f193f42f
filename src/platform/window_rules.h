// SPDX-License-Identifier: MIT
#pragma once
// The rules every window backend keeps alike: messages go to the procedure only while the
// window is open, a close left to the window system destroys it, a paint left to it still
// validates, one paint is sent per idle turn, and the first quit posted is the one that counts.
// A backend says whether its window is open and how it is taken down; the rest is here.
#include <cstdint>

#include "platform/window.h"

namespace platform {

class WindowRules : public Window {
 public:
  void Invalidate() override { paintPending_ = IsOpen(); }
  bool IsForeground() override { return IsOpen() && focused_; }
  DeviceContext BeginPaint() override;
  void EndPaint() override {}
  DeviceContext GetDC() override { return &deviceContext_; }
  void ReleaseDC(DeviceContext) override {}
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void PostQuit(int code) override;

  bool PaintPending() const { return paintPending_; }
  bool QuitPosted() const { return quitPosted_; }
  int QuitCode() const { return quitCode_; }
  // The program is over: it has quit or destroyed its window.
  bool Ended() const { return quitPosted_ || (created_ && !IsOpen()); }

 protected:
  // Whether the window exists (made and not yet destroyed).
  virtual bool IsOpen() const = 0;
  // Takes the window down once the procedure has had the destroy message.
  virtual void TakeDown() = 0;
  // Sends the pending paint; a backend that must show the frame however the game answers
  // does it here.
  virtual void Paint() { Send(kMsgPaint, 0, 0); }

  // The window, just made, meets its procedure: the create message, then, unless the
  // procedure refused with -1, the focus and a paint to come. False when refused.
  [[nodiscard]] bool Open(WindowProcFn procedure);
  // One paint per idle turn: a paint that invalidates again is painted at the next one.
  void PaintIfPending() {
    if (paintPending_ && IsOpen()) Paint();
  }
  // The loop turning idle: the pending paint sent. False once the program is over, when
  // nothing more is dispatched.
  bool Idle();
  // The focus moving away from the window or back to it, and the procedure told.
  void SetFocus(bool focused);
  bool Focused() const { return focused_; }
  // What the window system forgets of a window it has taken down.
  void Forget() { paintPending_ = focused_ = false; }

 private:
  WindowProcFn procedure_ = nullptr;
  bool created_ = false;
  bool focused_ = false;
  bool paintPending_ = false;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  char deviceContext_ = 0;  // its address is the token handed out as the device context
};

}  // namespace platform
