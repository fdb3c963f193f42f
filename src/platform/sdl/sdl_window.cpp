// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_layout.h"
#include "platform/sdl/shown_size.h"
#include "platform/stop_signals.h"

namespace platform::sdl {
namespace {

// The loop looks for a later copy's request to come to the front this often, and no more.
constexpr uint64_t kLongestWaitMs = 250;

}  // namespace

SdlWindow::SdlWindow(virtual_time::LoopClock& clock, const WindowOptions& options)
    : clock_(clock), options_(options), lastInputAt_(clock.Clock().Now()) {
  // Every timer tick and finished buffer is followed by its paint, as in a headless run.
  clock_.Clock().SetAfterEach([this] {
    PaintPending();
    return Live();
  });
}

SdlWindow::~SdlWindow() {
  clock_.Clock().SetAfterEach(nullptr);
  Destroy();
}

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
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kFrameWidth * scale, kFrameHeight * scale, flags);
  if (window_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  title_ = title;
  SetIcon();
  SDL_SetWindowMinimumSize(window_, kFrameWidth, kFrameHeight);
  renderer_ = MakeRenderer(window_);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot draw in the window: %s\n", SDL_GetError());
    Destroy();
    return nullptr;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);

  procedure_ = procedure;
  if (Send(kMsgCreate, 0, 0) == -1) {
    Destroy();
    return nullptr;
  }
  // Showing the window gives it the focus and leaves it to be painted; a window manager that
  // says otherwise is heard when its events arrive.
  focused_ = true;
  Send(kMsgSetFocus, 0, 0);
  Invalidate();
  return this;
}

void SdlWindow::SetIcon() {
  if (options_.iconPng == nullptr || options_.iconPngSize == 0) return;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, options_.iconPng, options_.iconPngSize) == 0) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
      static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

DeviceContext SdlWindow::BeginPaint() {
  paintPending_ = false;
  return &deviceContext_;
}

intptr_t SdlWindow::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (window_ == nullptr || procedure_ == nullptr) return 0;
  return procedure_(this, message, wParam, lParam);
}

intptr_t SdlWindow::DefaultProcedure(uint32_t message, uintptr_t, intptr_t) {
  switch (message) {
    case kMsgClose:
      if (window_ != nullptr) {
        Send(kMsgDestroy, 0, 0);
        Destroy();
      }
      return 0;
    case kMsgPaint:
      BeginPaint();
      EndPaint();
      return 0;
    default:
      return 0;
  }
}

void SdlWindow::Destroy() {
  // The display's texture goes with the window's renderer.
  if (display_ != nullptr) display_->Close();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  paintPending_ = false;
  focused_ = false;
  pen_ = Pen::kUp;
}

void SdlWindow::PaintPending() {
  if (paintPending_ && window_ != nullptr) Paint();
}

void SdlWindow::Paint() {
  const uint64_t presents = display_ != nullptr ? display_->PresentCount() : 0;
  Send(kMsgPaint, 0, 0);
  // The game may have drawn nothing (not in front, or not ready); the window still has to
  // show the last frame rather than whatever the exposed area held.
  if (display_ != nullptr && display_->PresentCount() == presents) display_->Present();
}

void SdlWindow::ShowAgain() {
  if (display_ != nullptr) display_->Present();
}

int SdlWindow::RunMessageLoop() {
  // The time spent opening the window is not the game's: it goes on from its first tick.
  clock_.Hold();
  PaintPending();
  // A wait that timed out has just found the queue empty; asking again at once would only
  // read the X connection once more for nothing.
  bool queueEmpty = false;
  uint64_t raiseCheckAt = 0;
  // A stop signal closes the window as its close button would, so that the outputs are
  // finished on the way out; the wait below is short enough for it to be seen at once.
  SetStopPolled(true);
  bool stopDelivered = false;
  while (Live()) {
    SDL_Event event;
    while (!queueEmpty && Live() && SDL_PollEvent(&event)) HandleEvent(event);
    if (Live() && StopRequested() != 0 && !stopDelivered) {
      stopDelivered = true;
      Deliver({Input::Kind::kClose});
    }
    if (!Live()) break;
    if (const uint64_t realNow = virtual_time::LoopClock::RealNowMs(); realNow >= raiseCheckAt) {
      raiseCheckAt = realNow + kLongestWaitMs;
      if (instance_.TakeRaiseRequest()) {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
      }
    }
    if (!clock_.CatchUp()) break;
    const uint64_t now = virtual_time::LoopClock::RealNowMs();
    RestoreTitleWhenDue(now);
    uint64_t wait = std::min(clock_.MsUntilNextDue(now).value_or(kLongestWaitMs), kLongestWaitMs);
    if (titleRestoreAt_ != 0) wait = std::min(wait, titleRestoreAt_ - now);
    queueEmpty = SDL_WaitEventTimeout(&event, static_cast<int>(wait)) == 0;
    if (!queueEmpty) HandleEvent(event);
  }
  SetStopPolled(false);
  return quitCode_;
}

void SdlWindow::PostQuit(int code) {
  if (quitPosted_) return;
  quitPosted_ = true;
  quitCode_ = code;
}

void SdlWindow::MessageBox(const std::string& caption, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), window_) !=
      0) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
  // A headless run answers at once; the time the box stood open is not the game's either.
  clock_.Hold();
}

void SdlWindow::Deliver(const Input& input) {
  if (!Live()) return;
  // What fell due before the input came runs first, as it does in a replay.
  if (!clock_.CatchUp()) return;
  if (clock_.Clock().Now() != lastInputAt_) PaintPending();  // the replay's wait ends so
  if (!Live()) return;
  lastInputAt_ = clock_.Clock().Now();
  if (observer_) observer_(clock_.TickCount(), input);
  const intptr_t point = PointParam(input.x, input.y);
  switch (input.kind) {
    case Input::Kind::kDown:
      Send(kMsgLButtonDown, kKeyLButton, point);
      break;
    case Input::Kind::kMove:
      Send(kMsgMouseMove, kKeyLButton, point);
      break;
    case Input::Kind::kUp:
      Send(kMsgLButtonUp, 0, point);
      break;
    case Input::Kind::kFocusLost:
      focused_ = false;
      Send(kMsgKillFocus, 0, 0);
      break;
    case Input::Kind::kFocusGained:
      focused_ = true;
      Send(kMsgSetFocus, 0, 0);
      break;
    case Input::Kind::kBack:
      if (back_) back_();
      break;
    case Input::Kind::kClose:
      Send(kMsgClose, 0, 0);
      break;
    case Input::Kind::kKey:
      if (keys_ && input.key != nullptr) keys_(input.key);
      break;
  }
  PaintPending();
}

ShownSizes SdlWindow::Sizes() const {
  if (window_ == nullptr) return {};
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  int outputWidth = width, outputHeight = height;
  if (renderer_ == nullptr ||
      SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
    outputWidth = width;
    outputHeight = height;
  }
  int shownWidth = width, shownHeight = height;
  ShownWindowSize(window_, &shownWidth, &shownHeight);
  return ShownPart(width, height, outputWidth, outputHeight, shownWidth, shownHeight);
}

bool SdlWindow::OnPicture(double x, double y) const {
  const ShownSizes s = Sizes();
  return OnFrame(x, y, s.windowWidth, s.windowHeight, s.outputWidth, s.outputHeight);
}

void SdlWindow::PenAt(Input::Kind kind, double x, double y) {
  const ShownSizes s = Sizes();
  const FramePoint point =
      WindowToFrame(x, y, s.windowWidth, s.windowHeight, s.outputWidth, s.outputHeight);
  Deliver({kind, point.x, point.y});
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  if (window_ == nullptr) return;
  int windowWidth = 0, windowHeight = 0;
  switch (event.type) {
    case SDL_QUIT:
      Deliver({Input::Kind::kClose});
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!focused_) Deliver({Input::Kind::kFocusGained});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (focused_) Deliver({Input::Kind::kFocusLost});
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ShowAgain();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Deliver({Input::Kind::kClose});
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      if (event.key.repeat != 0) break;
      const SDL_Keycode key = event.key.keysym.sym;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
        ToggleFullscreen();
      } else if (key == SDLK_F12) {
        SaveScreenshot();
      } else if (key == SDLK_ESCAPE) {
        Deliver({Input::Kind::kBack});
      } else if (const char* name = GameKeyName(key, event.key.keysym.mod)) {
        Deliver({.kind = Input::Kind::kKey, .key = name});
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          pen_ != Pen::kUp || !OnPicture(event.button.x, event.button.y)) {
        break;
      }
      pen_ = Pen::kMouse;
      PenAt(Input::Kind::kDown, event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && pen_ == Pen::kMouse) {
        PenAt(Input::Kind::kMove, event.motion.x, event.motion.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
          pen_ == Pen::kMouse) {
        pen_ = Pen::kUp;
        PenAt(Input::Kind::kUp, event.button.x, event.button.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
      const double x = event.tfinger.x * windowWidth, y = event.tfinger.y * windowHeight;
      if (event.type == SDL_FINGERDOWN && pen_ == Pen::kUp && OnPicture(x, y)) {
        pen_ = Pen::kFinger;
        finger_ = event.tfinger.fingerId;
        PenAt(Input::Kind::kDown, x, y);
      } else if (pen_ == Pen::kFinger && event.tfinger.fingerId == finger_) {
        if (event.type == SDL_FINGERUP) pen_ = Pen::kUp;
        PenAt(event.type == SDL_FINGERUP ? Input::Kind::kUp : Input::Kind::kMove, x, y);
      }
      break;
    }
    default:
      break;
  }
}

void SdlWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  ShowAgain();
}

std::string SdlWindow::SaveScreenshot() {
  if (display_ == nullptr || window_ == nullptr) return {};
  const std::string folder = PicturesFolder([](const char* name) { return std::getenv(name); });
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The folder is found once, and the free name and the picture go into that very folder.
  Folder pictures;
  const bool opened = pictures.Make(folder.empty() ? "." : folder).empty();
  const std::string name =
      opened ? FreeScreenshotName(pictures, ScreenshotName(local)) : ScreenshotName(local);
  const std::string path = pictures.PathOf(name);
  std::string notice;
  const bool saved = opened && display_->WritePng(pictures, name, display_->Scale());
  if (saved) {
    notice = title_ + " \u2014 saved " + name;
    std::printf("korvane: saved %s\n", path.c_str());
    std::fflush(stdout);
  } else {
    notice = title_ + " \u2014 could not save " + name;
    std::fprintf(stderr, "korvane: cannot write %s\n", path.c_str());
  }
  SDL_SetWindowTitle(window_, notice.c_str());
  titleRestoreAt_ = virtual_time::LoopClock::RealNowMs() + kTitleNoticeMs;
  return saved ? path : std::string();
}

void SdlWindow::RestoreTitleWhenDue(uint64_t realNow) {
  if (titleRestoreAt_ == 0 || realNow < titleRestoreAt_ || window_ == nullptr) return;
  titleRestoreAt_ = 0;
  SDL_SetWindowTitle(window_, title_.c_str());
}

}  // namespace platform::sdl
