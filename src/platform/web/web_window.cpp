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
  live_ = true;
  // The page has the focus when the game starts: the player has just tapped it.
  if (!Open(procedure)) {
    DefaultProcedure(kMsgClose, 0, 0);
    return nullptr;
  }
  return this;
}

int WebWindow::RunMessageLoop() {
  // The time spent starting is not the game's: it goes on from its first tick.
  clock_.Hold();
  if (!Idle()) {
    EndIfOver();
    return QuitCode();
  }
  looping_ = true;
  StartFrames();
  return 0;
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
      if (!Focused()) break;
      SetFocus(false);
      break;
    case Input::kFocusGained:
      if (Focused()) break;
      SetFocus(true);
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
    ended(QuitCode());
  }
}

}  // namespace platform::web
