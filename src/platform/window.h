// SPDX-License-Identifier: MIT
#pragma once
// The window role: one window whose messages reach the game's window procedure, a message
// loop, message boxes and the one-running-copy rule.
#include <cstdint>
#include <string>

#include "platform/display.h"

namespace platform {

// Window messages, numbered as the game's window procedure knows them.
enum : uint32_t {
  kMsgCreate = 1,
  kMsgDestroy = 2,
  kMsgActivate = 6,
  kMsgSetFocus = 7,
  kMsgKillFocus = 8,
  kMsgPaint = 15,
  kMsgClose = 16,
  kMsgTimer = 0x113,
  kMsgMouseMove = 512,
  kMsgLButtonDown = 513,
  kMsgLButtonUp = 514,
};

constexpr uintptr_t kKeyLButton = 1;  // key word of a pen message while the pen is down

using WindowHandle = void*;
using DeviceContext = void*;
using WindowProcFn = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam);

// A pen dragged off the picture (onto the window's bars, or out of the window) is reported one
// pixel beyond the frame's edge on that side: at -1 (0xFFFF as the message's unsigned 16 bits)
// before it, at its width or height after it. Presses come only on the picture.
constexpr uint16_t kBeforeFrame = 0xFFFF;
constexpr bool OnPicture(uint16_t x, uint16_t y) { return x < kFrameWidth && y < kFrameHeight; }

// x in the low 16 bits of lParam, y in the high 16 bits, as pen messages carry them.
constexpr intptr_t PointParam(uint16_t x, uint16_t y) {
  return static_cast<intptr_t>(static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16));
}

class Window {
 public:
  virtual ~Window() = default;
  // True when another copy of the program already runs for this user; that copy has then been
  // asked to bring its window to the front.
  virtual bool BringRunningCopyToFront() = 0;
  virtual WindowHandle Create(const std::string& title, WindowProcFn procedure) = 0;
  virtual void Invalidate() = 0;  // the whole client area, without erasing
  virtual bool IsForeground() = 0;
  virtual DeviceContext BeginPaint() = 0;
  virtual void EndPaint() = 0;
  virtual DeviceContext GetDC() = 0;
  virtual void ReleaseDC(DeviceContext dc) = 0;
  // Delivers a message synchronously to the window procedure.
  virtual intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  // What the window system does with a message the procedure leaves to it (a close destroys
  // the window, which sends the destroy message).
  virtual intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  // Runs until PostQuit; returns its code.
  virtual int RunMessageLoop() = 0;
  virtual void PostQuit(int code) = 0;
  // A modal message with a warning icon and an OK button. On the desktop its caption and text
  // go to standard error first, as "CAPTION: TEXT", and a headless run writes only that line;
  // the web page's dialog is its only form.
  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
};

Window& GetWindow();
void SetWindow(Window* window);

}  // namespace platform
