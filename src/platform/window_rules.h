// SPDX-License-Identifier: MIT
#pragma once
// The rules every window backend keeps alike: messages go to the procedure only while the
// window is open, a close left to the window system destroys it, a paint left to it still
// validates, one paint is sent per idle turn, every timer tick and finished buffer on the
// virtual clock is followed by such a turn, the first quit posted is the one that counts, and
// the player's inputs become the same messages everywhere. A backend says whether its window
// is open and how it is taken down; the rest is here.
#include <cstdint>
#include <functional>

#include "platform/virtual_time/virtual_clock.h"
#include "platform/window.h"

namespace platform {

// What the player did, as a backend hands it to the game.
struct WindowInput {
  enum class Kind { kDown, kMove, kUp, kFocusLost, kFocusGained, kBack, kClose, kKey, kPad };
  Kind kind = Kind::kDown;
  uint16_t x = 0;  // frame pixels, for the pen
  uint16_t y = 0;
  const char* key = nullptr;  // the game key's or the pad button's name
};

class WindowRules : public Window {
 public:
  ~WindowRules() override;

  void Invalidate() override { paintPending_ = IsOpen(); }
  bool IsForeground() override { return IsOpen() && focused_; }
  DeviceContext BeginPaint() override;
  void EndPaint() override {}
  DeviceContext GetDC() override { return &deviceContext_; }
  void ReleaseDC(DeviceContext) override {}
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void PostQuit(int code) override;

  bool PaintPending() const { return paintPending_; }
  bool QuitPosted() const { return quitPosted_; }
  int QuitCode() const { return quitCode_; }
  // The program is over: it has quit or destroyed its window.
  bool Ended() const { return quitPosted_ || (created_ && !IsOpen()); }

  // What the Escape key does; the platform knows nothing of the game's screens.
  void SetBackKey(std::function<void()> back) { back_ = std::move(back); }
  // What the game's other keys do, by their names.
  void SetGameKeys(std::function<void(const char* name)> press) { keys_ = std::move(press); }
  // What a game controller's buttons do, by their names.
  void SetPadButtons(std::function<void(const char* name)> press) { pads_ = std::move(press); }

 protected:
  // Whether the window exists (made and not yet destroyed).
  virtual bool IsOpen() const = 0;
  // Takes the window down once the procedure has had the destroy message.
  virtual void TakeDown() = 0;
  // Sends the pending paint; a backend that must show the frame however the game answers
  // does it here.
  virtual void Paint() { Send(kMsgPaint, 0, 0); }

  // Every piece of work the clock runs (a timer's tick, a finished buffer) is followed by an
  // idle turn, until the program is over; for as long as this window lives.
  void FollowClock(virtual_time::VirtualClock& clock);

  // The window, just made, meets its procedure: the create message, then, unless the
  // procedure refused with -1, the focus and a paint to come. False when refused.
  [[nodiscard]] bool Open(WindowProcFn procedure);
  // One paint per idle turn: a paint that invalidates again is painted at the next one.
  void PaintIfPending() {
    if (paintPending_ && IsOpen()) Paint();
  }
  // The loop turning idle: the pending paint sent. False once the program is over, when
  // nothing more is dispatched.
  bool Idle();
  // Whether inputs still reach the game: the window stands and nobody has quit.
  bool Live() const { return !quitPosted_ && IsOpen(); }
  // One input as the game's messages: the pen's with the key word of a pen that is down, the
  // focus, the close button, or the handler of the key or button.
  void Dispatch(const WindowInput& input);
  // The focus moving away from the window or back to it, and the procedure told.
  void SetFocus(bool focused);
  bool Focused() const { return focused_; }
  // What the window system forgets of a window it has taken down.
  void Forget() { paintPending_ = focused_ = penDown_ = false; }

 private:
  WindowProcFn procedure_ = nullptr;
  virtual_time::VirtualClock* clock_ = nullptr;
  std::function<void()> back_;
  std::function<void(const char*)> keys_;
  std::function<void(const char*)> pads_;
  bool created_ = false;
  bool focused_ = false;
  bool paintPending_ = false;
  bool penDown_ = false;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  char deviceContext_ = 0;  // its address is the token handed out as the device context
};

}  // namespace platform
