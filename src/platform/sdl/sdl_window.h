// SPDX-License-Identifier: MIT
#pragma once
// The window on SDL: a resizable window showing the frame whole-number scaled, whose events
// become the game's window messages, and the message loop that moves the loop's clock on, so
// that every timer and finished sound buffer runs on the UI thread at its own virtual time.
//
// The game sees exactly what a headless run of the same inputs sees: each pen, focus, close
// and back-key input is delivered after everything that fell due before it, each is followed by
// one paint of a pending invalidation, as is every timer tick and finished buffer, and a
// replay's wait before an input ends with one too. Exposes and size changes only show the last
// frame again, without the game.
//
// Its parts, one file each: sdl_window.cpp (creation, procedure, paint, sizes),
// sdl_window_icon.cpp, sdl_message_loop.cpp (the loop and the order of delivery),
// sdl_event_translation.cpp (SDL's events as inputs), sdl_fullscreen.cpp, sdl_window_screenshot.cpp
// and sdl_window_title.cpp.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/sdl_game_controllers.h"
#include "platform/sdl/sdl_layout.h"
#include "platform/sdl/sdl_owners.h"
#include "platform/sdl/single_instance.h"
#include "platform/virtual_time/loop_clock.h"
#include "platform/window_rules.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform::sdl {

class SdlDisplay;

struct WindowOptions {
  int scale = 0;  // window size as a multiple of the frame's; 0: the largest that fits
  bool fullscreen = false;
  // A PNG for the window's icon, or none.
  const uint8_t* iconPng = nullptr;
  size_t iconPngSize = 0;
};

// What the player did, as the game receives it.
struct Input {
  enum class Kind { kDown, kMove, kUp, kFocusLost, kFocusGained, kBack, kClose, kKey, kPad };
  Kind kind = Kind::kDown;
  uint16_t x = 0;  // frame pixels, for the pen
  uint16_t y = 0;
  const char* key = nullptr;  // the game key's or the pad button's name
};

class SdlWindow : public WindowRules {
 public:
  // How long the title tells of a saved picture.
  static constexpr uint64_t kTitleNoticeMs = 2000;

  SdlWindow(virtual_time::LoopClock& clock, const WindowOptions& options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool BringRunningCopyToFront() override;
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  int RunMessageLoop() override;
  void MessageBox(const std::string& caption, const std::string& text) override;

  // The display to show again when the window is exposed or resized.
  void AttachDisplay(SdlDisplay* display) { display_ = display; }
  SDL_Renderer* Renderer() const { return renderer_.get(); }
  // What the picture is laid out for; a window that never took the size SDL gave it (full
  // screen with no window manager) counts at the size it kept.
  ShownSizes Sizes() const;
  SDL_Window* Handle() const { return window_.get(); }

  // What the Escape key does; the platform knows nothing of the game's screens.
  void SetBackKey(std::function<void()> back) { back_ = std::move(back); }
  // What the game's other keys do, by their names (sdl_keys.h).
  void SetGameKeys(std::function<void(const char* name)> press) { keys_ = std::move(press); }
  // What a game controller's buttons do, by their names (sdl_game_controllers.h).
  void SetPadButtons(std::function<void(const char* name)> press) { pads_ = std::move(press); }
  // The pads open now; none before the window is created.
  size_t OpenPads() const { return controllers_ ? controllers_->OpenCount() : 0; }
  // Told of every input just before the game receives it, with the tick it receives it at.
  void SetInputObserver(std::function<void(uint32_t tick, const Input&)> observer) {
    observer_ = std::move(observer);
  }

  // One SDL event, as the loop hands it on; public so that tests can feed events.
  void HandleEvent(const SDL_Event& event);
  // One input to the game, in the order described above; public for the same reason.
  void Deliver(const Input& input);

  // Saves a picture of the frame into the pictures folder and tells of it in the title; the
  // file's path, or empty when it could not be written.
  [[nodiscard]] std::string SaveScreenshot();
  // One idle turn of the loop: the pending paint, if any.
  void Idle() { PaintIfPending(); }
  // Ends a title notice whose time is up.
  void RestoreTitleWhenDue(uint64_t realNow = virtual_time::LoopClock::RealNowMs());

 private:
  bool IsOpen() const override { return window_ != nullptr; }
  void TakeDown() override { Destroy(); }
  // The paint, and the last frame shown again when the game drew none.
  void Paint() override;

  bool Live() const { return !QuitPosted() && window_ != nullptr; }
  void Destroy();
  void SetIcon();
  // Shows the last frame again, as after an expose or a change of size.
  void ShowAgain();
  void ToggleFullscreen();
  // Whether a point in window units lies on the picture, not on a bar.
  bool OnPicture(double x, double y) const;
  // A pen input at a point in window units.
  void PenAt(Input::Kind kind, double x, double y);

  virtual_time::LoopClock& clock_;
  WindowOptions options_;
  SingleInstance instance_;
  SdlDisplay* display_ = nullptr;
  SdlWindowPtr window_;
  SdlRendererPtr renderer_;
  std::string title_;
  uint64_t titleRestoreAt_ = 0;  // real time; 0 when the title is the game's own
  std::function<void()> back_;
  std::function<void(const char*)> keys_;
  std::function<void(const char*)> pads_;
  std::unique_ptr<GameControllers> controllers_;  // from the window's creation to its end
  std::function<void(uint32_t, const Input&)> observer_;
  uint64_t lastInputAt_ = 0;  // the clock's time of the last input delivered
  // The pen is the left mouse button or the first finger on the screen, whichever came first.
  enum class Pen { kUp, kMouse, kFinger } pen_ = Pen::kUp;
  int64_t finger_ = 0;
};

}  // namespace platform::sdl
