// SPDX-License-Identifier: MIT
#pragma once
// The window on virtual time: messages go straight to the window procedure, a pending paint is
// dispatched whenever the loop turns idle, and the message loop itself is whatever drives the
// run (the script runner, or a test).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/window_rules.h"

namespace platform::headless {

class HeadlessWindow : public WindowRules {
 public:
  // Skipped in headless runs, so that tests can run side by side.
  bool BringRunningCopyToFront() override { return false; }
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  int RunMessageLoop() override;
  // Answered OK at once; the text goes to standard error as "CAPTION: TEXT".
  void MessageBox(const std::string& caption, const std::string& text) override;

  // What RunMessageLoop runs once the pending paint is out; it returns the exit code. Without
  // one the loop closes the window at once, as an empty script does.
  void SetMessageLoop(std::function<int()> loop) { loop_ = std::move(loop); }

  // The loop turning idle: sends the pending paint, if any. False once the program has quit
  // or its window is gone, when nothing more is dispatched.
  using WindowRules::Idle;
  // Every timer tick and finished buffer on the clock followed by an idle turn.
  using WindowRules::FollowClock;

  // The focus moving away from the window or back to it.
  void LoseFocus() { Dispatch({WindowInput::Kind::kFocusLost}); }
  void GainFocus() { Dispatch({WindowInput::Kind::kFocusGained}); }
  // Pen messages in frame pixels; the key word says whether the pen is down.
  void PenDown(uint16_t x, uint16_t y) { Dispatch({WindowInput::Kind::kDown, x, y}); }
  void PenMove(uint16_t x, uint16_t y) { Dispatch({WindowInput::Kind::kMove, x, y}); }
  void PenUp(uint16_t x, uint16_t y) { Dispatch({WindowInput::Kind::kUp, x, y}); }
  // The close button of the window frame.
  void Close() { Dispatch({WindowInput::Kind::kClose}); }

  bool Exists() const { return exists_; }
  const std::string& Title() const { return title_; }

 protected:
  bool IsOpen() const override { return exists_; }
  void TakeDown() override { exists_ = false; }

 private:
  std::function<int()> loop_;
  std::string title_;
  bool exists_ = false;
};

}  // namespace platform::headless
