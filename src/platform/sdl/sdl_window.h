#pragma once
// The window on SDL: a resizable window showing the frame whole-number scaled, whose events
// become the game's window messages, and the message loop that also keeps the timers'
// deadlines, so that everything runs on the UI thread.
#include <cstdint>
#include <string>

#include "platform/sdl/sdl_timers.h"
#include "platform/sdl/single_instance.h"
#include "platform/window.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform::sdl {

class SdlDisplay;

struct WindowOptions {
  int scale = 2;  // window size as a multiple of the frame's
  bool fullscreen = false;
};

class SdlWindow : public Window {
 public:
  SdlWindow(SdlTimers& timers, const WindowOptions& options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool BringRunningCopyToFront() override { return instance_.AnotherCopyRuns(); }
  WindowHandle Create(const std::string& title, WindowProcFn procedure) override;
  void Invalidate() override { paintPending_ = window_ != nullptr; }
  // A window never told of the focus (no window manager) counts as in front.
  bool IsForeground() override { return window_ != nullptr && focused_; }
  DeviceContext BeginPaint() override;
  void EndPaint() override {}
  DeviceContext GetDC() override { return &deviceContext_; }
  void ReleaseDC(DeviceContext) override {}
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  int RunMessageLoop() override;
  void PostQuit(int code) override;
  void MessageBox(const std::string& caption, const std::string& text) override;

  // The display to show again when the window is exposed or resized.
  void AttachDisplay(SdlDisplay* display) { display_ = display; }
  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Handle() const { return window_; }

  // One SDL event, as the loop hands it on; public so that tests can feed events.
  void HandleEvent(const SDL_Event& event);

 private:
  void Destroy();
  void Paint();
  void ToggleFullscreen();
  void SaveScreenshot();
  // A pen message at a point in window units.
  void PenAt(uint32_t message, double x, double y);

  SdlTimers& timers_;
  WindowOptions options_;
  SingleInstance instance_;
  SdlDisplay* display_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  WindowProcFn procedure_ = nullptr;
  bool focused_ = false;
  bool paintPending_ = false;
  // The pen is the left mouse button or the first finger on the screen, whichever came first.
  enum class Pen { kUp, kMouse, kFinger } pen_ = Pen::kUp;
  int64_t finger_ = 0;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  char deviceContext_ = 0;  // its address is the token handed out as the device context
};

}  // namespace platform::sdl
