#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_layout.h"

namespace platform::sdl {
namespace {

// The loop also looks for a later copy's request to come to the front this often.
constexpr uint64_t kLongestWaitMs = 250;

}  // namespace

SdlWindow::SdlWindow(SdlTimers& timers, const WindowOptions& options)
    : timers_(timers), options_(options) {}

SdlWindow::~SdlWindow() { Destroy(); }

WindowHandle SdlWindow::Create(const std::string& title, WindowProcFn procedure) {
  int scale = std::max(options_.scale, 1);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = FittingScale(scale, usable.w, usable.h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kFrameWidth * scale, kFrameHeight * scale, flags);
  if (window_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window_, kFrameWidth, kFrameHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot draw in the window: %s\n", SDL_GetError());
    Destroy();
    return nullptr;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);

  procedure_ = procedure;
  timers_.SetWindowHandle(this);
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
  // A destroyed window's timers and its display surface go with it.
  timers_.KillAll();
  if (display_ != nullptr) display_->Close();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  paintPending_ = false;
  focused_ = false;
  pen_ = Pen::kUp;
}

void SdlWindow::Paint() {
  const uint64_t presents = display_ != nullptr ? display_->PresentCount() : 0;
  Send(kMsgPaint, 0, 0);
  // The game may have drawn nothing (not in front, or not ready); the window still has to
  // show the last frame rather than whatever the exposed area held.
  if (display_ != nullptr && display_->PresentCount() == presents) display_->Present();
}

int SdlWindow::RunMessageLoop() {
  // Input and window events come first, then a pending paint, then one due timer, as the
  // window system orders its messages.
  while (!quitPosted_ && window_ != nullptr) {
    SDL_Event event;
    while (!quitPosted_ && SDL_PollEvent(&event)) HandleEvent(event);
    if (quitPosted_ || window_ == nullptr) break;
    if (instance_.TakeRaiseRequest()) {
      SDL_RestoreWindow(window_);
      SDL_RaiseWindow(window_);
    }
    if (paintPending_) {
      Paint();
      continue;
    }
    if (timers_.FireOneDue()) continue;
    const uint64_t wait =
        std::min(timers_.MsUntilNextDue().value_or(kLongestWaitMs), kLongestWaitMs);
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait))) HandleEvent(event);
  }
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
}

void SdlWindow::PenAt(uint32_t message, double x, double y) {
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
    outputWidth = windowWidth;
    outputHeight = windowHeight;
  }
  const FramePoint point =
      WindowToFrame(x, y, windowWidth, windowHeight, outputWidth, outputHeight);
  Send(message, message == kMsgLButtonUp ? 0 : kKeyLButton, PointParam(point.x, point.y));
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  if (window_ == nullptr) return;
  int windowWidth = 0, windowHeight = 0;
  switch (event.type) {
    case SDL_QUIT:
      Send(kMsgClose, 0, 0);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!focused_) {
            focused_ = true;
            Send(kMsgSetFocus, 0, 0);
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (focused_) {
            focused_ = false;
            Send(kMsgKillFocus, 0, 0);
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Invalidate();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Send(kMsgClose, 0, 0);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat != 0) break;
      if (event.key.keysym.sym == SDLK_F11 ||
          (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) {
        ToggleFullscreen();
      } else if (event.key.keysym.sym == SDLK_F12) {
        SaveScreenshot();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          pen_ != Pen::kUp) {
        break;
      }
      pen_ = Pen::kMouse;
      PenAt(kMsgLButtonDown, event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && pen_ == Pen::kMouse) {
        PenAt(kMsgMouseMove, event.motion.x, event.motion.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
          pen_ == Pen::kMouse) {
        pen_ = Pen::kUp;
        PenAt(kMsgLButtonUp, event.button.x, event.button.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
      const double x = event.tfinger.x * windowWidth, y = event.tfinger.y * windowHeight;
      if (event.type == SDL_FINGERDOWN && pen_ == Pen::kUp) {
        pen_ = Pen::kFinger;
        finger_ = event.tfinger.fingerId;
        PenAt(kMsgLButtonDown, x, y);
      } else if (pen_ == Pen::kFinger && event.tfinger.fingerId == finger_) {
        if (event.type == SDL_FINGERUP) pen_ = Pen::kUp;
        PenAt(event.type == SDL_FINGERUP ? kMsgLButtonUp : kMsgMouseMove, x, y);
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
  Invalidate();
}

void SdlWindow::SaveScreenshot() {
  if (display_ == nullptr) return;
  char name[64];
  const std::time_t now = std::time(nullptr);
  std::strftime(name, sizeof name, "korvane-%Y%m%d-%H%M%S.png", std::localtime(&now));
  if (display_->WritePng(name)) {
    std::printf("korvane: saved %s\n", name);
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "korvane: cannot write %s\n", name);
  }
}

}  // namespace platform::sdl
