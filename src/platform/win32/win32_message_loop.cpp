// SPDX-License-Identifier: MIT
// Taking the window's messages and waiting for them on a waitable timer; the loop and its order
// are the LoopWindow's.
#include "platform/win32/win32_window.h"

#include <mmsystem.h>

namespace platform::win32 {

void Win32Window::LoopStarts() { timeBeginPeriod(1); }

void Win32Window::LoopEnds() { timeEndPeriod(1); }

void Win32Window::TakeEvents() {
  MSG message;
  while (Live() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuit(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Window::WaitForEvents(uint64_t ms) {
  if (ms == 0) return;
  LARGE_INTEGER due{};
  due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;  // relative, in 100 ns
  if (waitTimer_ != nullptr && SetWaitableTimer(waitTimer_, &due, 0, nullptr, nullptr, FALSE)) {
    MsgWaitForMultipleObjects(1, &waitTimer_, FALSE, INFINITE, QS_ALLINPUT);
  } else {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_ALLINPUT);
  }
}

uint64_t Win32Window::Chores(uint64_t realNow) {
  RestoreTitleWhenDue(realNow);
  return titleRestoreAt_ > realNow ? titleRestoreAt_ - realNow : kLongestWaitMs;
}

}  // namespace platform::win32
