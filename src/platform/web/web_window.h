// SPDX-License-Identifier: MIT
#pragma once
// The window in the browser, driven by the page. Each input (pointer, focus, Escape, the end of
// the page) is delivered after everything that fell due on the loop's clock before it and is
// followed by one paint, as in the SDL window; the page's frames move the clock on. Message
// boxes are in-page dialogs; the end shows the page's end card.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/virtual_time/loop_clock.h"
#include "platform/web/page_input.h"
#include "platform/window_rules.h"

namespace platform::web {

class WebWindow : public WindowRules {
 public:
  // The page's inputs, from the list the page's table is made from too.
  using Input = PageInput;

  explicit WebWindow(virtual_time::LoopClock& clock);
  ~WebWindow() override;

  // A page is one copy of the game; another tab is another player's.
  bool BringRunningCopyToFront() override { return false; }
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  // Starts the page's frames and returns at once: the browser runs the loop. The end handler
  // runs once the program has quit or closed its window, with the exit code.
  int RunMessageLoop() override;
  // Shown in the page; the game goes on at once, as after an answered box.
  void MessageBox(const std::string& caption, const std::string& text) override;

  void SetEndHandler(std::function<void(int)> ended) { ended_ = std::move(ended); }
  // What the Escape key does; the platform knows nothing of the game's screens.
  void SetBackKey(std::function<void()> back) { back_ = std::move(back); }
  // What the arrows and Enter, and a pad's buttons, do, by the names the headless script gives
  // them (up, down, left, right, enter; a, b, start).
  void SetGameKeys(std::function<void(const char* name)> press) { keys_ = std::move(press); }
  void SetPadButtons(std::function<void(const char* name)> press) { pads_ = std::move(press); }

  // One browser frame: the clock caught up with real time, and the pending paint.
  void Frame();
  // One input, in frame pixels for the pen.
  void Deliver(Input input, uint16_t x = 0, uint16_t y = 0);
  // One of the game's keys, by its name, delivered as an input is.
  void PressKey(const std::string& name);

 protected:
  bool IsOpen() const override { return live_; }
  void TakeDown() override { live_ = false; }

 private:
  void EndIfOver();
  // What fell due before an input, run first; false when the input is not to be delivered.
  bool CatchUpForInput();

  virtual_time::LoopClock& clock_;
  std::function<void(int)> ended_;
  std::function<void()> back_;
  std::function<void(const char*)> keys_;
  std::function<void(const char*)> pads_;
  uint64_t lastInputAt_ = 0;
  bool live_ = false;
  bool penDown_ = false;
  bool looping_ = false;
};

}  // namespace platform::web
