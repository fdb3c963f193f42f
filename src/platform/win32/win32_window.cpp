// SPDX-License-Identifier: MIT
// The window itself: its class, its creation at a scale that fits, its end, the message box
// and the one running copy.
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <cstdio>

#include "platform/stop_signals.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_display.h"

namespace platform::win32 {
namespace {

// The mutex that marks a running copy, one per user session.
constexpr wchar_t kInstanceMutex[] = L"Local\\Orrinworks.Korvane";

// Windows 10 1803 and later; older headers do not name it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

}  // namespace

RECT MonitorArea(HWND hwnd, bool whole) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY);
  if (!GetMonitorInfoW(monitor, &info)) return RECT{0, 0, kFrameWidth, kFrameHeight};
  return whole ? info.rcMonitor : info.rcWork;
}

int FittingScale(int wanted, int spaceWidth, int spaceHeight) {
  const int fits = std::min(spaceWidth / kFrameWidth, spaceHeight / kFrameHeight);
  const int most = wanted > 0 ? wanted : 4;
  return std::max(1, std::min(most, fits));
}

Win32Window::Win32Window(virtual_time::LoopClock& clock, const WindowOptions& options)
    : LoopWindow(clock), options_(options) {
  // A high-resolution timer where the system has one: the game's 45 ms steps land on time.
  waitTimer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
  if (waitTimer_ == nullptr) waitTimer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

Win32Window::~Win32Window() {
  Destroy();
  if (waitTimer_ != nullptr) CloseHandle(waitTimer_);
  if (instanceMutex_ != nullptr) CloseHandle(instanceMutex_);
}

bool Win32Window::BringRunningCopyToFront() {
  instanceMutex_ = CreateMutexW(nullptr, FALSE, kInstanceMutex);
  if (instanceMutex_ == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return false;
  CloseHandle(instanceMutex_);
  instanceMutex_ = nullptr;
  HWND first = FindWindowW(kClassName, nullptr);
  if (first != nullptr) {
    // The copy the player just started may give the first one the foreground.
    DWORD process = 0;
    GetWindowThreadProcessId(first, &process);
    AllowSetForegroundWindow(process);
    PostMessageW(first, kRaiseMessage, 0, 0);
    std::fprintf(stderr, "korvane: already running; raised its window\n");
  } else {
    std::fprintf(stderr, "korvane: already running, but its window did not answer\n");
  }
  return true;
}

WindowHandle Win32Window::Create(const std::string& title, WindowProcFn procedure) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hbrBackground = nullptr;  // the display paints every pixel, bars included
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);

  title_ = Widen(title);
  const RECT work = MonitorArea(nullptr, false);
  RECT frame{0, 0, kFrameWidth, kFrameHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  const int borderWidth = (frame.right - frame.left) - kFrameWidth;
  const int borderHeight = (frame.bottom - frame.top) - kFrameHeight;
  const int scale = FittingScale(options_.scale, work.right - work.left - borderWidth,
                                 work.bottom - work.top - borderHeight);
  if (options_.scale > scale) {
    std::fprintf(stderr, "korvane: --scale %d does not fit the %ld x %ld screen; using %d\n",
                 options_.scale, work.right - work.left, work.bottom - work.top, scale);
  }
  const int width = kFrameWidth * scale + borderWidth;
  const int height = kFrameHeight * scale + borderHeight;
  hwnd_ = CreateWindowExW(0, kClassName, title_.c_str(), kWindowStyle,
                          work.left + (work.right - work.left - width) / 2,
                          work.top + (work.bottom - work.top - height) / 2, width, height, nullptr,
                          nullptr, instance, this);
  if (hwnd_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot open a window: %s\n", ErrorText(GetLastError()).c_str());
    return nullptr;
  }
  // The game has its focus before the window shows, so that the activation showing it brings
  // is not a second one.
  if (!Open(procedure)) {
    Destroy();
    return nullptr;
  }
  ShowWindow(hwnd_, SW_SHOW);
  if (options_.fullscreen) ToggleFullscreen();
  return this;
}

void Win32Window::Destroy() {
  if (display_ != nullptr) display_->Close();
  if (hwnd_ != nullptr) {
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
  Forget();
  penCaptured_ = false;
}

void Win32Window::MessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  // The box runs a loop of its own, which no Ctrl+C could stop otherwise.
  const bool wasPolled = SetStopPolled(false);
  if (StopRequested() == 0) {
    ::MessageBoxW(hwnd_, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_ICONWARNING);
  }
  SetStopPolled(wasPolled);
  Clock().Hold();  // the time the box stood open is not the game's
}

int Win32Window::Scale() const {
  RECT client{};
  if (hwnd_ == nullptr || !GetClientRect(hwnd_, &client)) return 1;
  return FittingScale(1 << 16, client.right, client.bottom);
}

RECT Win32Window::PictureRect() const {
  RECT client{};
  if (hwnd_ != nullptr) GetClientRect(hwnd_, &client);
  const int scale = Scale();
  const int x = (client.right - kFrameWidth * scale) / 2;
  const int y = (client.bottom - kFrameHeight * scale) / 2;
  return RECT{x, y, x + kFrameWidth * scale, y + kFrameHeight * scale};
}

}  // namespace platform::win32
