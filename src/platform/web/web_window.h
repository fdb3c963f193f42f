// SPDX-License-Identifier: MIT
#pragma once
// The window in the browser, driven by the page: a LoopWindow (platform/loop_window.h) whose
// loop the browser runs, the page's frames moving the clock on, and whose inputs (pointer,
// focus, keys, pads, the end of the page) come from the page. Message boxes are in-page
// dialogs; the end shows the page's end card.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/loop_window.h"
#include "platform/web/page_input.h"

namespace platform::web {

class WebWindow : public LoopWindow {
 public:
  // The page's inputs, from the list the page's table is made from too.
  using Input = PageInput;

  explicit WebWindow(virtual_time::LoopClock& clock) : LoopWindow(clock) {}

  // A page is one copy of the game; another tab is another player's.
  bool BringRunningCopyToFront() override { return false; }
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  // Starts the page's frames and returns at once: the browser runs the loop. The end handler
  // runs once the program has quit or closed its window, with the exit code.
  int RunMessageLoop() override;
  // Shown in the page; the game goes on at once, as after an answered box.
  void MessageBox(const std::string& caption, const std::string& text) override;

  void SetEndHandler(std::function<void(int)> ended) { ended_ = std::move(ended); }
  // The game's keys and a pad's buttons go by the names the headless script gives them (up,
  // down, left, right, enter; a, b, start).

  // One turn of the page's timer: the clock caught up with real time, and the pending paint.
  // The ms until the next step falls due (at most the loop's longest wait); -1 once the loop
  // has ended.
  int Frame();
  // One input, in frame pixels for the pen.
  void Deliver(Input input, uint16_t x = 0, uint16_t y = 0);
  using LoopWindow::Deliver;
  // One of the game's keys, by its name, delivered as an input is.
  void PressKey(const std::string& name);

 protected:
  bool IsOpen() const override { return live_; }
  void TakeDown() override { live_ = false; }
  // The browser takes the events and waits; the page calls Frame and Deliver.
  void TakeEvents() override {}
  void WaitForEvents(uint64_t) override {}

 private:
  // One input, once the page's frames run, and the end card if it ended the program.
  void Take(const WindowInput& input);
  void EndIfOver();
  int NextStepIn();

  std::function<void(int)> ended_;
  bool live_ = false;
  bool looping_ = false;
};

}  // namespace platform::web
