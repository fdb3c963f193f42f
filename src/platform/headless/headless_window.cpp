// SPDX-License-Identifier: MIT
#include "platform/headless/headless_window.h"

#include <cstdio>

namespace platform::headless {

// Keeps a window that is only state: it is marked as existing before Open runs, so IsOpen is
// already true there, and its handle is the object itself.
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
    // The loop's own result is the exit code; QuitCode answers only when no loop ran.
    if (loop_) return loop_();
    Close();
  }
  return QuitCode();
}

void HeadlessWindow::MessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace platform::headless
