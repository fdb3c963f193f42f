// SPDX-License-Identifier: MIT
#pragma once
// The window in the browser: the headless window's messages, driven by the page. Each input
// (pointer, focus, Escape, the end of the page) is delivered after everything that fell due on
// the loop's clock before it and followed by one paint, as in the SDL window; the page's frames
// move the clock on. Message boxes are in-page dialogs; the end shows the page's end card.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/headless/headless_window.h"
#include "platform/sdl/loop_clock.h"

namespace platform::web {

class WebWindow : public headless::HeadlessWindow {
 public:
  enum class Input { kDown, kMove, kUp, kFocusLost, kFocusGained, kBack, kClose };

  explicit WebWindow(sdl::LoopClock& clock);
  ~WebWindow() override;

  // Starts the page's frames and returns at once: the browser runs the loop. The end handler
  // runs once the program has quit or closed its window, with the exit code.
  int RunMessageLoop() override;
  void SetEndHandler(std::function<void(int)> ended) { ended_ = std::move(ended); }
  // Shown in the page; the game goes on at once, as after an answered box.
  void MessageBox(const std::string& caption, const std::string& text) override;

  // What the Escape key does; the platform knows nothing of the game's screens.
  void SetBackKey(std::function<void()> back) { back_ = std::move(back); }

  // One browser frame: the clock caught up with real time, and the pending paint.
  void Frame();
  // One input, in frame pixels for the pen.
  void Deliver(Input input, uint16_t x = 0, uint16_t y = 0);

 private:
  void EndIfOver();

  sdl::LoopClock& clock_;
  std::function<void(int)> ended_;
  std::function<void()> back_;
  uint64_t lastInputAt_ = 0;
  bool looping_ = false;
};

}  // namespace platform::web
