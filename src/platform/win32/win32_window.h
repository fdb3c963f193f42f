// SPDX-License-Identifier: MIT
#pragma once
// The window on Win32: the frame shown at a whole-number scale between black bars, the
// window's messages turned into the game's inputs on a LoopWindow (platform/loop_window.h),
// which keeps their order, and the loop waiting on a high-resolution waitable timer and the
// message queue together.
//
// Its parts, one file each: win32_window.cpp (creation, scale, message box),
// win32_event_translation.cpp (the window's messages as inputs), win32_fullscreen.cpp,
// win32_message_loop.cpp (taking and waiting for messages), win32_window_screenshot.cpp and
// win32_window_title.cpp.
#include <windows.h>
// The game's window role names its message box MessageBox, which windows.h makes a macro.
#undef MessageBox

#include <cstdint>
#include <string>

#include "platform/loop_window.h"

namespace platform::win32 {

class Win32Display;

struct WindowOptions {
  int scale = 0;  // window size as a multiple of the frame's; 0: the largest that fits
  bool fullscreen = false;
};

// What the player did, as the game receives it.
using Input = WindowInput;

// The game's key for a virtual key (with the extended-key bit of the message), or nullptr.
const char* GameKeyName(WPARAM key, bool extended, bool ctrl, bool alt);

// The largest whole scale, at most 4 (or at most wanted when asked), whose window fits.
int FittingScale(int wanted, int spaceWidth, int spaceHeight);

// The monitor of a window (the primary one for none): whole, or the part free of task bars.
RECT MonitorArea(HWND hwnd, bool whole);

class Win32Window : public LoopWindow {
 public:
  static constexpr wchar_t kClassName[] = L"Korvane";
  static constexpr UINT kRaiseMessage = WM_APP + 1;
  // How long the title tells of a saved picture.
  static constexpr uint64_t kTitleNoticeMs = 2000;
  static constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

  Win32Window(virtual_time::LoopClock& clock, const WindowOptions& options);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  bool BringRunningCopyToFront() override;
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  void MessageBox(const std::string& caption, const std::string& text) override;

  void AttachDisplay(Win32Display* display) { display_ = display; }
  HWND Handle() const { return hwnd_; }
  // The frame's place in the client area now.
  RECT PictureRect() const;
  int Scale() const;

  // Saves the frame, scaled as shown, into the Pictures folder; the path, or empty.
  [[nodiscard]] std::string SaveScreenshot();

 private:
  bool IsOpen() const override { return hwnd_ != nullptr; }
  void TakeDown() override { Destroy(); }
  void TakeEvents() override;
  void WaitForEvents(uint64_t ms) override;
  uint64_t Chores(uint64_t realNow) override;
  void LoopStarts() override;
  void LoopEnds() override;

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // One of the window's messages, as the game's inputs or the window's own work.
  LRESULT Translate(UINT message, WPARAM wParam, LPARAM lParam);
  void Destroy();
  void ToggleFullscreen();
  void PenAt(Input::Kind kind, LPARAM lParam);
  bool OnPicture(LPARAM lParam) const;
  // Tells of something in the title for a while.
  void ShowTitleNotice(const std::wstring& notice);
  void RestoreTitleWhenDue(uint64_t realNow);

  WindowOptions options_;
  HANDLE instanceMutex_ = nullptr;
  HANDLE waitTimer_ = nullptr;
  HWND hwnd_ = nullptr;
  Win32Display* display_ = nullptr;
  std::wstring title_;
  uint64_t titleRestoreAt_ = 0;  // real time; 0 when the title is the game's own
  bool penCaptured_ = false;     // the mouse held for a pen that is down
  bool fullscreen_ = false;
  WINDOWPLACEMENT placement_{};  // where the window was before full screen
};

}  // namespace platform::win32
