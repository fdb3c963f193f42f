// SPDX-License-Identifier: MIT
// The window itself: its creation and end, its procedure and its paint.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_layout.h"
#include "platform/sdl/shown_size.h"
#include "platform/stop_signals.h"

namespace platform::sdl {

SdlWindow::SdlWindow(virtual_time::LoopClock& clock, const WindowOptions& options)
    : LoopWindow(clock), options_(options) {}

SdlWindow::~SdlWindow() { Destroy(); }

// A problem is only printed; the answer rests on whether another copy was found.
bool SdlWindow::BringRunningCopyToFront() {
  const bool another = instance_.AnotherCopyRuns();
  if (!instance_.Problem().empty()) {
    std::fprintf(stderr, "korvane: %s\n", instance_.Problem().c_str());
  }
  if (another) {
    std::fprintf(stderr, instance_.Raised()
                             ? "korvane: already running; raised its window\n"
                             : "korvane: already running, but its window did not answer\n");
  }
  return another;
}

WindowHandle SdlWindow::Create(const std::string& title, WindowProcFn procedure) {
  const int asked = std::max(options_.scale, 0);
  int scale = asked > 0 ? asked : 2;  // when the screen's size is unknown
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    scale = StartingScale(asked, usable.w, usable.h);
    if (scale < asked) {
      std::fprintf(stderr, "korvane: --scale %d does not fit the %d x %d screen; using %d\n", asked,
                   usable.w, usable.h, scale);
    }
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // From the moment the window can be seen a stop signal closes it as the loop would, once the
  // loop starts: one sent while the game still opens it would otherwise drop the outputs that
  // the same signal a moment later leaves whole. A window that fails to open still ends with
  // the signal's status after its outputs are closed (EndIfStopped).
  SetStopPolled(true);
  // A title the program set before the window opened (an online match's state) stands.
  if (title_.empty()) title_ = title;
  window_.reset(SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kFrameWidth * scale, kFrameHeight * scale, flags));
  if (window_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  // The raw X events tell a key held for another program from the player's (x11_held_keys.h).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(&SdlWindow::ForgetShownSize, this);
  SetIcon();
  // Pushed from the watcher's thread, the event only ends the loop's wait.
  watched_ = instance_.WakeOnRequest([] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
  controllers_ = std::make_unique<GameControllers>();
  SDL_SetWindowMinimumSize(window_.get(), kFrameWidth, kFrameHeight);
  renderer_.reset(MakeRenderer(window_.get()));
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot draw in the window: %s\n", SDL_GetError());
    Destroy();
    return nullptr;
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());

  // Shown, the window has the focus; a window manager that says otherwise is heard when its
  // events arrive.
  if (!Open(procedure)) {
    Destroy();
    return nullptr;
  }
  return this;
}

int SdlWindow::ForgetShownSize(void* window, SDL_Event* event) {
  auto* self = static_cast<SdlWindow*>(window);
  if (event->type == SDL_WINDOWEVENT && self->window_ != nullptr &&
      event->window.windowID == SDL_GetWindowID(self->window_.get())) {
    self->shownKnown_ = false;  // moved, resized, shown or hidden: the size is asked again
  }
  return 0;
}

void SdlWindow::Destroy() {
  SDL_DelEventWatch(&SdlWindow::ForgetShownSize, this);
  controllers_.reset();
  // The display's texture goes with the window's renderer.
  if (display_ != nullptr) display_->Close();
  renderer_.reset();
  window_.reset();
  Forget();
  pen_ = Pen::kUp;
  shownKnown_ = false;
}

void SdlWindow::Paint() {
  // The count tells whether the game presented anything: if it is 7 before and 7 after the
  // message, the last frame is shown again; if it is 8, the game has drawn.
  const uint64_t presents = display_ != nullptr ? display_->PresentCount() : 0;
  Send(kMsgPaint, 0, 0);
  // The game may have drawn nothing (not in front, or not ready); the window still has to
  // show the last frame rather than whatever the exposed area held.
  if (display_ != nullptr && display_->PresentCount() == presents) display_->Present();
}

void SdlWindow::ShowAgain() {
  if (display_ != nullptr) display_->Present();
}

void SdlWindow::MessageBox(const std::string& caption, const std::string& text) {
  // The line first: whoever started the game learns at once what is wrong, not after the OK,
  // and learns it even where the box cannot show.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  // The box runs a loop of its own that never sees a stop signal: while it stands, a signal
  // ends the program at once (platform/stop_signals.h), and one already asked for skips it.
  const bool wasPolled = SetStopPolled(false);
  if (StopRequested() == 0) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), window_.get());
  }
  SetStopPolled(wasPolled);
  // A headless run answers at once; the time the box stood open is not the game's either.
  Clock().Hold();
}

ShownSizes SdlWindow::Sizes() const {
  if (window_ == nullptr) return {};
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  int outputWidth = width, outputHeight = height;
  if (renderer_ == nullptr ||
      SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight) != 0) {
    outputWidth = width;
    outputHeight = height;
  }
  if (!shownKnown_) {
    ShownWindowSize(window_.get(), &shownWidth_, &shownHeight_);
    shownKnown_ = true;
  }
  return ShownPart(width, height, outputWidth, outputHeight, shownWidth_, shownHeight_);
}

}  // namespace platform::sdl
