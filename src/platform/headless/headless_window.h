// SPDX-License-Identifier: MIT
#pragma once
// The window on virtual time: messages go straight to the window procedure, a pending paint is
// dispatched whenever the loop turns idle, and the message loop itself is whatever drives the
// run (the script runner, or a test).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/window.h"

namespace platform::headless {

class HeadlessWindow : public Window {
 public:
  // Skipped in headless runs, so that tests can run side by side.
  bool BringRunningCopyToFront() override { return false; }
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  void Invalidate() override;
  bool IsForeground() override { return exists_ && foreground_; }
  DeviceContext BeginPaint() override;
  void EndPaint() override {}
  DeviceContext GetDC() override { return &deviceContext_; }
  void ReleaseDC(DeviceContext) override {}
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  int RunMessageLoop() override;
  void PostQuit(int code) override;
  // Answered OK at once; the text goes to standard error as "CAPTION: TEXT".
  void MessageBox(const std::string& caption, const std::string& text) override;

  // What RunMessageLoop runs once the pending paint is out; it returns the exit code. Without
  // one the loop closes the window at once, as an empty script does.
  void SetMessageLoop(std::function<int()> loop) { loop_ = std::move(loop); }

  // The loop turning idle: sends the pending paint, if any. False once the program has quit
  // or its window is gone, when nothing more is dispatched.
  bool Idle();

  // The focus moving away from the window or back to it.
  void LoseFocus();
  void GainFocus();
  // Pen messages in frame pixels; the key word says whether the pen is down.
  void PenDown(uint16_t x, uint16_t y);
  void PenMove(uint16_t x, uint16_t y);
  void PenUp(uint16_t x, uint16_t y);
  // The close button of the window frame.
  void Close() { Send(kMsgClose, 0, 0); }

  bool Exists() const { return exists_; }
  bool PaintPending() const { return paintPending_; }
  bool QuitPosted() const { return quitPosted_; }
  int QuitCode() const { return quitCode_; }
  // The program is over: it has quit or destroyed its window.
  bool Ended() const { return quitPosted_ || (created_ && !exists_); }
  const std::string& Title() const { return title_; }

 private:
  WindowProcFn procedure_ = nullptr;
  std::function<int()> loop_;
  std::string title_;
  bool created_ = false;
  bool exists_ = false;
  bool foreground_ = false;
  bool paintPending_ = false;
  bool penDown_ = false;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  char deviceContext_ = 0;  // its address is the token handed out as the device context
};

}  // namespace platform::headless
