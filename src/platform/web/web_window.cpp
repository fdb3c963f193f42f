// SPDX-License-Identifier: MIT
#include "platform/web/web_window.h"

#include <emscripten.h>

namespace platform::web {
namespace {

EM_JS(void, StartFrames, (), { Module.page.startFrames(); });
EM_JS(void, StopFrames, (), { Module.page.stopFrames(); });
EM_JS(void, ShowMessage, (const char* caption, const char* text), {
  Module.page.message(UTF8ToString(caption), UTF8ToString(text));
});

}  // namespace

WebWindow::WebWindow(virtual_time::LoopClock& clock)
    : clock_(clock), lastInputAt_(clock.Clock().Now()) {
  // Every timer tick and finished buffer is followed by its paint, as in a headless run.
  clock_.Clock().SetAfterEach([this] { return Idle(); });
}

WebWindow::~WebWindow() { clock_.Clock().SetAfterEach(nullptr); }

WindowHandle WebWindow::Create(const std::string&, WindowProcFn procedure) {
  procedure_ = procedure;
  created_ = live_ = true;
  if (Send(kMsgCreate, 0, 0) == -1) {
    DefaultProcedure(kMsgClose, 0, 0);
    return nullptr;
  }
  // The page has the focus when the game starts: the player has just tapped it.
  focused_ = true;
  Send(kMsgSetFocus, 0, 0);
  Invalidate();
  return this;
}

DeviceContext WebWindow::BeginPaint() {
  paintPending_ = false;
  return &deviceContext_;
}

intptr_t WebWindow::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return live_ && procedure_ != nullptr ? procedure_(this, message, wParam, lParam) : 0;
}

intptr_t WebWindow::DefaultProcedure(uint32_t message, uintptr_t, intptr_t) {
  if (message == kMsgClose && live_) {
    Send(kMsgDestroy, 0, 0);
    live_ = focused_ = paintPending_ = false;
  } else if (message == kMsgPaint) {
    BeginPaint();  // a paint left to the window system still validates the window
  }
  return 0;
}

bool WebWindow::Idle() {
  if (Ended()) return false;
  if (paintPending_) Send(kMsgPaint, 0, 0);
  return !Ended();
}

int WebWindow::RunMessageLoop() {
  // The time spent starting is not the game's: it goes on from its first tick.
  clock_.Hold();
  if (!Idle()) {
    EndIfOver();
    return quitCode_;
  }
  looping_ = true;
  StartFrames();
  return 0;
}

void WebWindow::PostQuit(int code) {
  if (quitPosted_) return;
  quitPosted_ = true;
  quitCode_ = code;
}

void WebWindow::MessageBox(const std::string& caption, const std::string& text) {
  ShowMessage(caption.c_str(), text.c_str());
}

void WebWindow::Frame() {
  if (!looping_) return;
  if (clock_.CatchUp()) Idle();
  EndIfOver();
}

namespace {

const char* KeyName(PageInput input) {
  switch (input) {
    case PageInput::kKeyUp:
      return "up";
    case PageInput::kKeyDown:
      return "down";
    case PageInput::kKeyLeft:
      return "left";
    case PageInput::kKeyRight:
      return "right";
    default:
      return "enter";
  }
}

const char* PadName(PageInput input) {
  switch (input) {
    case PageInput::kPadUp:
      return "up";
    case PageInput::kPadDown:
      return "down";
    case PageInput::kPadLeft:
      return "left";
    case PageInput::kPadRight:
      return "right";
    case PageInput::kPadA:
      return "a";
    case PageInput::kPadB:
      return "b";
    default:
      return "start";
  }
}

}  // namespace

bool WebWindow::CatchUpForInput() {
  if (!looping_ || Ended()) return false;
  // What fell due before the input came runs first, as it does in a replay.
  if (!clock_.CatchUp() || (clock_.Clock().Now() != lastInputAt_ && !Idle())) {  // a replay's wait
    EndIfOver();
    return false;
  }
  lastInputAt_ = clock_.Clock().Now();
  return true;
}

void WebWindow::PressKey(const std::string& name) {
  if (!CatchUpForInput()) return;
  if (keys_) keys_(name.c_str());
  Idle();
  EndIfOver();
}

void WebWindow::Deliver(Input input, uint16_t x, uint16_t y) {
  if (!CatchUpForInput()) return;
  const intptr_t point = PointParam(x, y);
  switch (input) {
    case Input::kDown:
      penDown_ = true;
      Send(kMsgLButtonDown, kKeyLButton, point);
      break;
    case Input::kMove:
      Send(kMsgMouseMove, penDown_ ? kKeyLButton : 0, point);
      break;
    case Input::kUp:
      penDown_ = false;
      Send(kMsgLButtonUp, 0, point);
      break;
    case Input::kFocusLost:
      if (!focused_) break;
      focused_ = false;
      Send(kMsgKillFocus, 0, 0);
      break;
    case Input::kFocusGained:
      if (focused_) break;
      focused_ = true;
      Send(kMsgSetFocus, 0, 0);
      break;
    case Input::kBack:
      if (back_) back_();
      break;
    case Input::kClose:
      Send(kMsgClose, 0, 0);
      break;
    case Input::kKeyUp:
    case Input::kKeyDown:
    case Input::kKeyLeft:
    case Input::kKeyRight:
    case Input::kKeyEnter:
      if (keys_) keys_(KeyName(input));
      break;
    case Input::kPadUp:
    case Input::kPadDown:
    case Input::kPadLeft:
    case Input::kPadRight:
    case Input::kPadA:
    case Input::kPadB:
    case Input::kPadStart:
      if (pads_) pads_(PadName(input));
      break;
  }
  Idle();
  EndIfOver();
}

void WebWindow::EndIfOver() {
  if (!Ended()) return;
  if (looping_) StopFrames();
  looping_ = false;
  if (ended_) {
    auto ended = std::move(ended_);
    ended_ = nullptr;
    ended(quitCode_);
  }
}

}  // namespace platform::web
