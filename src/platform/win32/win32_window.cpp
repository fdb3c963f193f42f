// SPDX-License-Identifier: MIT
#include "platform/win32/win32_window.h"

#include <mmsystem.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/output_file.h"
#include "platform/rgb_png.h"
#include "platform/stop_signals.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_display.h"

namespace platform::win32 {
namespace {

// The loop looks at the queue at least this often, whatever the clock waits for.
constexpr uint64_t kLongestWaitMs = 250;
constexpr uint64_t kTitleNoticeMs = 2000;
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

// The mutex that marks a running copy, one per user session.
constexpr wchar_t kInstanceMutex[] = L"Local\\Orrinworks.Korvane";

// Windows 10 1803 and later; older headers do not name it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

RECT MonitorWorkArea(HWND hwnd, bool whole) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY);
  if (!GetMonitorInfoW(monitor, &info)) return RECT{0, 0, kFrameWidth, kFrameHeight};
  return whole ? info.rcMonitor : info.rcWork;
}

}  // namespace

const char* GameKeyName(WPARAM key, bool extended, bool ctrl, bool alt) {
  if (ctrl || alt) return ctrl && !alt && key == 'Q' ? "ctrl+q" : nullptr;
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kPad[] = {"kp1", "kp2", "kp3", "kp4", "kp5",
                                     "kp6", "kp7", "kp8", "kp9"};
  if (key >= '1' && key <= '9') return kDigits[key - '1'];
  if (key >= VK_NUMPAD1 && key <= VK_NUMPAD9) return kPad[key - VK_NUMPAD1];
  if (key == VK_RETURN) return extended ? "kp-enter" : "enter";
  if (key == VK_SPACE) return "space";
  if (key == 'M') return "m";
  if (key == VK_UP) return "up";
  if (key == VK_DOWN) return "down";
  if (key == VK_LEFT) return "left";
  if (key == VK_RIGHT) return "right";
  return nullptr;
}

int FittingScale(int wanted, int spaceWidth, int spaceHeight) {
  const int fits = std::min(spaceWidth / kFrameWidth, spaceHeight / kFrameHeight);
  const int most = wanted > 0 ? wanted : 4;
  return std::max(1, std::min(most, fits));
}

Win32Window::Win32Window(virtual_time::LoopClock& clock, const WindowOptions& options)
    : clock_(clock), options_(options), lastInputAt_(clock.Clock().Now()) {
  clock_.Clock().SetAfterEach([this] {
    PaintPending();
    return Live();
  });
  // A high-resolution timer where the system has one: the game's 45 ms steps land on time.
  waitTimer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
  if (waitTimer_ == nullptr) waitTimer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

Win32Window::~Win32Window() {
  clock_.Clock().SetAfterEach(nullptr);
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
  const RECT work = MonitorWorkArea(nullptr, false);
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
  procedure_ = procedure;
  if (Send(kMsgCreate, 0, 0) == -1) {
    Destroy();
    return nullptr;
  }
  ShowWindow(hwnd_, SW_SHOW);
  if (options_.fullscreen) ToggleFullscreen();
  focused_ = true;
  Send(kMsgSetFocus, 0, 0);
  Invalidate();
  return this;
}

DeviceContext Win32Window::BeginPaint() {
  paintPending_ = false;
  return &deviceContext_;
}

intptr_t Win32Window::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (hwnd_ == nullptr || procedure_ == nullptr) return 0;
  return procedure_(this, message, wParam, lParam);
}

intptr_t Win32Window::DefaultProcedure(uint32_t message, uintptr_t, intptr_t) {
  switch (message) {
    case kMsgClose:
      if (hwnd_ != nullptr) {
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

void Win32Window::Destroy() {
  if (display_ != nullptr) display_->Close();
  if (hwnd_ != nullptr) {
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
  paintPending_ = false;
  focused_ = false;
  penDown_ = false;
}

void Win32Window::PaintPending() {
  if (!paintPending_ || hwnd_ == nullptr) return;
  Send(kMsgPaint, 0, 0);
}

int Win32Window::RunMessageLoop() {
  clock_.Hold();  // the time spent opening the window is not the game's
  PaintPending();
  timeBeginPeriod(1);
  // Ctrl+C in the console closes the game as its close button does, its outputs put in place.
  SetStopPolled(true);
  bool stopDelivered = false;
  while (Live()) {
    if (StopRequested() != 0 && !stopDelivered) {
      stopDelivered = true;
      Deliver({Input::Kind::kClose});
      if (!Live()) break;
    }
    MSG message;
    while (Live() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuit(static_cast<int>(message.wParam));
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!Live() || !clock_.CatchUp()) break;
    RestoreTitleWhenDue();
    const uint64_t now = virtual_time::LoopClock::RealNowMs();
    uint64_t wait = std::min(clock_.MsUntilNextDue(now).value_or(kLongestWaitMs), kLongestWaitMs);
    if (titleRestoreAt_ != 0) wait = std::min(wait, titleRestoreAt_ > now ? titleRestoreAt_ - now : 0);
    if (wait == 0) continue;
    LARGE_INTEGER due{};
    due.QuadPart = -static_cast<LONGLONG>(wait) * 10000;  // relative, in 100 ns
    if (waitTimer_ != nullptr && SetWaitableTimer(waitTimer_, &due, 0, nullptr, nullptr, FALSE)) {
      MsgWaitForMultipleObjects(1, &waitTimer_, FALSE, INFINITE, QS_ALLINPUT);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait), QS_ALLINPUT);
    }
  }
  SetStopPolled(false);
  timeEndPeriod(1);
  return quitCode_;
}

void Win32Window::PostQuit(int code) {
  if (quitPosted_) return;
  quitPosted_ = true;
  quitCode_ = code;
}

void Win32Window::MessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  // The box runs a loop of its own, which no Ctrl+C could stop otherwise.
  const bool wasPolled = SetStopPolled(false);
  if (StopRequested() == 0) {
    ::MessageBoxW(hwnd_, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_ICONWARNING);
  }
  SetStopPolled(wasPolled);
  clock_.Hold();  // the time the box stood open is not the game's
}

void Win32Window::Deliver(const Input& input) {
  if (!Live()) return;
  if (!clock_.CatchUp()) return;
  if (clock_.Clock().Now() != lastInputAt_) PaintPending();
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

bool Win32Window::OnPicture(LPARAM lParam) const {
  const RECT picture = PictureRect();
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return PtInRect(&picture, at) != 0;
}

void Win32Window::PenAt(Input::Kind kind, LPARAM lParam) {
  const RECT picture = PictureRect();
  const int scale = Scale();
  // A pen dragged off the picture is one pixel beyond the frame's edge on that side.
  auto frame = [scale](int at, int start, int size) -> uint16_t {
    if (at < start) return kBeforeFrame;
    return static_cast<uint16_t>(std::min((at - start) / scale, size));
  };
  Deliver({kind, frame(static_cast<short>(LOWORD(lParam)), picture.left, kFrameWidth),
           frame(static_cast<short>(HIWORD(lParam)), picture.top, kFrameHeight)});
}

void Win32Window::ToggleFullscreen() {
  if (hwnd_ == nullptr) return;
  if (!fullscreen_) {
    placement_.length = sizeof placement_;
    GetWindowPlacement(hwnd_, &placement_);
    const RECT monitor = MonitorWorkArea(hwnd_, true);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(hwnd_, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  } else {
    SetWindowLongPtrW(hwnd_, GWL_STYLE, kWindowStyle | WS_VISIBLE);
    SetWindowPlacement(hwnd_, &placement_);
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  }
  fullscreen_ = !fullscreen_;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

std::string Win32Window::SaveScreenshot() {
  if (display_ == nullptr || display_->Pixels() == nullptr || hwnd_ == nullptr) return {};
  std::string folder;
  wchar_t* known = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &known))) {
    folder = Narrow(known) + "\\";
  }
  CoTaskMemFree(known);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "korvane-%Y%m%d-%H%M%S", &local);
  std::string path = folder + stamp + ".png";
  for (int n = 2; GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
    path = folder + stamp + "-" + std::to_string(n) + ".png";  // two pictures in one second
  }
  const int scale = Scale();
  const uint16_t* pixels = display_->Pixels();
  std::vector<uint8_t> rgb(size_t(kFrameWidth) * scale * kFrameHeight * scale * 3);
  size_t at = 0;
  for (int y = 0; y < kFrameHeight * scale; ++y) {
    for (int x = 0; x < kFrameWidth * scale; ++x) {
      const uint16_t p = pixels[(y / scale) * kFrameWidth + x / scale];
      rgb[at++] = uint8_t(((p >> 11) & 31) * 255 / 31);
      rgb[at++] = uint8_t(((p >> 5) & 63) * 255 / 63);
      rgb[at++] = uint8_t((p & 31) * 255 / 31);
    }
  }
  std::vector<uint8_t> png;
  std::string fault = "cannot encode the picture";
  if (EncodeRgbPng(kFrameWidth * scale, kFrameHeight * scale, rgb, &png)) {
    fault = WriteFileSafely(path, png.data(), png.size());
  }
  const std::string name = path.substr(path.find_last_of('\\') + 1);
  std::wstring notice = title_ + L" \u2014 " + Widen((fault.empty() ? "saved " : "could not save ") + name);
  if (fault.empty()) {
    std::printf("korvane: saved %s\n", path.c_str());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "korvane: %s\n", fault.c_str());
  }
  SetWindowTextW(hwnd_, notice.c_str());
  titleRestoreAt_ = virtual_time::LoopClock::RealNowMs() + kTitleNoticeMs;
  return fault.empty() ? path : std::string();
}

void Win32Window::RestoreTitleWhenDue() {
  if (titleRestoreAt_ == 0 || virtual_time::LoopClock::RealNowMs() < titleRestoreAt_ ||
      hwnd_ == nullptr) {
    return;
  }
  titleRestoreAt_ = 0;
  SetWindowTextW(hwnd_, title_.c_str());
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr || window->hwnd_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  return window->Handle(message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd_, &paint);
      if (display_ != nullptr) display_->Show(dc);
      ::EndPaint(hwnd_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (penDown_) ReleaseCapture();
        penDown_ = false;
        if (focused_) Deliver({Input::Kind::kFocusLost});
      } else if (!focused_) {
        Deliver({Input::Kind::kFocusGained});
      }
      return 0;
    case WM_CLOSE:
      Deliver({Input::Kind::kClose});
      return 0;
    case WM_LBUTTONDOWN:
      if (penDown_ || !OnPicture(lParam)) return 0;  // a click on the bars is not the game's
      penDown_ = true;
      SetCapture(hwnd_);
      PenAt(Input::Kind::kDown, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (penDown_) PenAt(Input::Kind::kMove, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (!penDown_) return 0;
      penDown_ = false;
      ReleaseCapture();
      PenAt(Input::Kind::kUp, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      penDown_ = false;
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN) {  // Alt+Enter
        if (!(lParam & (1 << 30))) ToggleFullscreen();
        return 0;
      }
      break;
    case WM_KEYDOWN: {
      if (lParam & (1 << 30)) return 0;  // held down: no repeats
      const bool ctrl = GetKeyState(VK_CONTROL) < 0;
      if (wParam == VK_F11) {
        ToggleFullscreen();
      } else if (wParam == VK_F12) {
        static_cast<void>(SaveScreenshot());  // the title and a line have told how it went
      } else if (wParam == VK_ESCAPE) {
        Deliver({Input::Kind::kBack});
      } else if (const char* name = GameKeyName(wParam, (lParam >> 24) & 1, ctrl, false)) {
        Deliver({.kind = Input::Kind::kKey, .key = name});
      }
      return 0;
    }
    case WM_DPICHANGED: {
      // Per-monitor aware: the system suggests the window's place on the new monitor.
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      if (message == kRaiseMessage) {
        if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
        SetForegroundWindow(hwnd_);
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace platform::win32
