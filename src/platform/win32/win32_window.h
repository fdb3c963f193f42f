// SPDX-License-Identifier: MIT
#pragma once
// The window on Win32: the frame shown at a whole-number scale between black bars, the
// window's messages turned into the game's, and the message loop that moves the loop's clock
// on, waiting on a high-resolution waitable timer and the message queue together, so that every
// timer and finished sound buffer runs on the UI thread at its own virtual time. As in the other
// windows, each input reaches the game after everything that fell due before it, and each is
// followed by one paint of a pending invalidation.
#include <windows.h>
// The game's window role names its message box MessageBox, which windows.h makes a macro.
#undef MessageBox

#include <cstdint>
#include <functional>
#include <string>

#include "platform/virtual_time/loop_clock.h"
#include "platform/window.h"

namespace platform::win32 {

class Win32Display;

struct WindowOptions {
  int scale = 0;  // window size as a multiple of the frame's; 0: the largest that fits
  bool fullscreen = false;
};

// What the player did, as the game receives it.
struct Input {
  enum class Kind { kDown, kMove, kUp, kFocusLost, kFocusGained, kBack, kClose, kKey };
  Kind kind = Kind::kDown;
  uint16_t x = 0;
  uint16_t y = 0;
  const char* key = nullptr;
};

// The game's key for a virtual key (with the extended-key bit of the message), or nullptr.
const char* GameKeyName(WPARAM key, bool extended, bool ctrl, bool alt);

// The largest whole scale, at most 4 (or at most wanted when asked), whose window fits.
int FittingScale(int wanted, int spaceWidth, int spaceHeight);

class Win32Window : public Window {
 public:
  static constexpr wchar_t kClassName[] = L"Korvane";
  static constexpr UINT kRaiseMessage = WM_APP + 1;

  Win32Window(virtual_time::LoopClock& clock, const WindowOptions& options);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  bool BringRunningCopyToFront() override;
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  void Invalidate() override { paintPending_ = hwnd_ != nullptr; }
  bool IsForeground() override { return hwnd_ != nullptr && focused_; }
  DeviceContext BeginPaint() override;
  void EndPaint() override {}
  DeviceContext GetDC() override { return &deviceContext_; }
  void ReleaseDC(DeviceContext) override {}
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  int RunMessageLoop() override;
  void PostQuit(int code) override;
  void MessageBox(const std::string& caption, const std::string& text) override;

  void AttachDisplay(Win32Display* display) { display_ = display; }
  HWND Handle() const { return hwnd_; }
  // The frame's place in the client area now.
  RECT PictureRect() const;
  int Scale() const;

  void SetBackKey(std::function<void()> back) { back_ = std::move(back); }
  void SetGameKeys(std::function<void(const char* name)> press) { keys_ = std::move(press); }
  void SetInputObserver(std::function<void(uint32_t tick, const Input&)> observer) {
    observer_ = std::move(observer);
  }
  void Deliver(const Input& input);
  // One idle turn of the loop: the pending paint, if any.
  void Idle() { PaintPending(); }

  // Saves the frame, scaled as shown, into the Pictures folder; the path, or empty.
  [[nodiscard]] std::string SaveScreenshot();

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool Live() const { return !quitPosted_ && hwnd_ != nullptr; }
  void PaintPending();
  void Destroy();
  void ToggleFullscreen();
  void PenAt(Input::Kind kind, LPARAM lParam);
  bool OnPicture(LPARAM lParam) const;
  void RestoreTitleWhenDue();

  virtual_time::LoopClock& clock_;
  WindowOptions options_;
  HANDLE instanceMutex_ = nullptr;
  HANDLE waitTimer_ = nullptr;
  HWND hwnd_ = nullptr;
  Win32Display* display_ = nullptr;
  WindowProcFn procedure_ = nullptr;
  std::wstring title_;
  uint64_t titleRestoreAt_ = 0;
  std::function<void()> back_;
  std::function<void(const char*)> keys_;
  std::function<void(uint32_t, const Input&)> observer_;
  uint64_t lastInputAt_ = 0;
  bool focused_ = false;
  bool paintPending_ = false;
  bool penDown_ = false;
  bool fullscreen_ = false;
  WINDOWPLACEMENT placement_{};  // where the window was before full screen
  bool quitPosted_ = false;
  int quitCode_ = 0;
  char deviceContext_ = 0;
};

}  // namespace platform::win32
