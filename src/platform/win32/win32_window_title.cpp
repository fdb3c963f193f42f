// SPDX-License-Identifier: MIT
// The title: the game's own, or for a while a notice.
#include "platform/win32/win32_window.h"

namespace platform::win32 {

void Win32Window::ShowTitleNotice(const std::wstring& notice) {
  SetWindowTextW(hwnd_, notice.c_str());
  titleRestoreAt_ = virtual_time::LoopClock::RealNowMs() + kTitleNoticeMs;
}

void Win32Window::RestoreTitleWhenDue(uint64_t realNow) {
  if (titleRestoreAt_ == 0 || realNow < titleRestoreAt_ || hwnd_ == nullptr) return;
  titleRestoreAt_ = 0;
  SetWindowTextW(hwnd_, title_.c_str());
}

}  // namespace platform::win32
