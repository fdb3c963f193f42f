// SPDX-License-Identifier: MIT
#pragma once
// The window on SDL: a resizable window showing the frame whole-number scaled, whose events
// become the game's inputs on a LoopWindow (platform/loop_window.h), which keeps the order in
// which the game receives them. Exposes and size changes only show the last frame again,
// without the game.
//
// Its parts, one file each: sdl_window.cpp (creation, procedure, paint, sizes),
// sdl_window_icon.cpp, sdl_message_loop.cpp (taking and waiting for SDL's events),
// sdl_event_translation.cpp (SDL's events as inputs), sdl_fullscreen.cpp, sdl_window_screenshot.cpp
// and sdl_window_title.cpp.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop_window.h"
#include "platform/sdl/sdl_game_controllers.h"
#include "platform/sdl/sdl_layout.h"
#include "platform/sdl/sdl_owners.h"
#include "platform/sdl/single_instance.h"
#include "platform/sdl/x11_held_keys.h"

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
using Input = WindowInput;

class SdlWindow : public LoopWindow {
 public:
  // How long the title tells of a saved picture.
  static constexpr uint64_t kTitleNoticeMs = 2000;

  SdlWindow(virtual_time::LoopClock& clock, const WindowOptions& options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool BringRunningCopyToFront() override;
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  void MessageBox(const std::string& caption, const std::string& text) override;

  // The display to show again when the window is exposed or resized.
  void AttachDisplay(SdlDisplay* display) { display_ = display; }
  SDL_Renderer* Renderer() const { return renderer_.get(); }
  // What the picture is laid out for; a window that never took the size SDL gave it (full
  // screen with no window manager) counts at the size it kept. That size is asked of the
  // window system once and kept until the window's next event, not at every present.
  ShownSizes Sizes() const;
  SDL_Window* Handle() const { return window_.get(); }

  // The pads open now; none before the window is created.
  size_t OpenPads() const { return controllers_ ? controllers_->OpenCount() : 0; }

  // One SDL event, as the loop hands it on; public so that tests can feed events.
  void HandleEvent(const SDL_Event& event);

  // Saves a picture of the frame into the pictures folder and tells of it in the title; the
  // file's path, or empty when it could not be written.
  [[nodiscard]] std::string SaveScreenshot();
  // Tells of something in the title for a while ("Korvane — saved NAME").
  void ShowTitleNotice(const std::string& notice);
  // Ends a title notice whose time is up.
  void RestoreTitleWhenDue(uint64_t realNow = virtual_time::LoopClock::RealNowMs());
  // The window's own title from now on (a notice showing stays its time).
  void SetTitle(const std::string& title);
  // Work of the program's done in the loop's turns, at most every ms of real time (the
  // network of an online match, whose messages do not wake the loop).
  void SetChore(std::function<void()> chore, uint64_t ms);

 private:
  bool IsOpen() const override { return window_ != nullptr; }
  void TakeDown() override { Destroy(); }
  // The paint, and the last frame shown again when the game drew none.
  void Paint() override;
  void TakeEvents() override;
  void WaitForEvents(uint64_t ms) override;
  uint64_t Chores(uint64_t realNow) override;

  void Destroy();
  void SetIcon();
  // Shows the last frame again, as after an expose or a change of size.
  void ShowAgain();
  void ToggleFullscreen();
  // Whether a point in window units lies on the picture, not on a bar.
  bool OnPicture(double x, double y) const;
  // A pen input at a point in window units.
  void PenAt(Input::Kind kind, double x, double y);
  // Only a key pressed while the window has the focus is the game's.
  void NoteKeysHeldAtFocus();
  bool HeldSinceBeforeFocus(int scancode) const;

  WindowOptions options_;
  SingleInstance instance_;
  SdlDisplay* display_ = nullptr;
  SdlWindowPtr window_;
  SdlRendererPtr renderer_;
  std::string title_;
  std::function<void()> chore_;
  uint64_t choreMs_ = 0;
  uint64_t titleRestoreAt_ = 0;                   // real time; 0 when the title is the game's own
  std::unique_ptr<GameControllers> controllers_;  // from the window's creation to its end
  // A wait that timed out has just found the queue empty; asking again at once would only
  // read the X connection once more for nothing.
  bool queueEmpty_ = false;
  uint64_t raiseCheckAt_ = 0;  // real time
  bool watched_ = false;       // the single-instance socket wakes the loop itself
  // The pen is the left mouse button or the first finger on the screen, whichever came first.
  enum class Pen { kUp, kMouse, kFinger } pen_ = Pen::kUp;
  int64_t finger_ = 0;
  // The window system's size of the window, as last asked; forgotten at every window event, as
  // SDL takes it from the window system (an event watch), whoever pumps the events.
  static int ForgetShownSize(void* window, SDL_Event* event);
  mutable bool shownKnown_ = false;
  mutable int shownWidth_ = 0;
  mutable int shownHeight_ = 0;
  // The keys that were already down when the focus came, by scancode, as SDL found them: it
  // hands them to the window as fresh presses, but they were pressed for another program. Each
  // is ignored until it comes up. X11's repeats of such keys are told apart by x11Keys_.
  std::bitset<512> heldAtFocus_;
  X11HeldKeys x11Keys_;
};

}  // namespace platform::sdl
