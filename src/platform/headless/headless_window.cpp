// SPDX-License-Identifier: MIT
#include "platform/headless/headless_window.h"

#include <cstdio>

namespace platform::headless {

WindowHandle HeadlessWindow::Create(const std::string& title, WindowProcFn procedure) {
  title_ = title;
  exists_ = true;
  if (!Open(procedure)) {
    DefaultProcedure(kMsgClose, 0, 0);
    return nullptr;
  }
  return this;
}

int HeadlessWindow::RunMessageLoop() {
  if (Idle()) {
    if (loop_) return loop_();
    Close();
  }
  return QuitCode();
}

void HeadlessWindow::MessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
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
