// SPDX-License-Identifier: MIT
#include "platform/web/web_window.h"

#include <algorithm>

#include "platform/web/page_calls.h"

namespace platform::web {
// Runs a window whose loop belongs to the browser: RunMessageLoop starts the page's frames and
// returns, and from then on the page's calls to Frame and Deliver move the program on. Both end in
// EndIfOver, which stops the frames and gives the exit code to the end handler, so the handler has
// to be set beforehand. While looping_ is false, frames and inputs do nothing.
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
  if (!Start()) {
    // A program that is over before its first frame still reaches its end handler; looping_ is
    // false here, so no frames are stopped.
    EndIfOver();
    return QuitCode();
  }
  looping_ = true;
  page::StartFrames();
  // Not the exit code, which is known only later and goes to the end handler.
  return 0;
}

void WebWindow::MessageBox(const std::string& caption, const std::string& text) {
  page::ShowMessage(caption.c_str(), text.c_str());
}

int WebWindow::Frame() {
  if (!looping_) return -1;
  Turn();
  EndIfOver();
  // Read again, since EndIfOver clears looping_ when this turn ended the program.
  return looping_ ? NextStepIn() : -1;
}

int WebWindow::NextStepIn() {
  const uint64_t due = Clock().MsUntilNextDue().value_or(kLongestWaitMs);
  return static_cast<int>(std::min(due, kLongestWaitMs));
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
    // Deliver sends only the five key inputs here, so this is kKeyEnter.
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
    // Likewise only kPadStart is left of the seven pad inputs.
    default:
      return "start";
  }
}

}  // namespace

void WebWindow::Take(const WindowInput& input) {
  if (!looping_) return;
  LoopWindow::Deliver(input);
  EndIfOver();
  // What the input did may fall due before the step the timer waits for.
  if (looping_) page::StepIn(NextStepIn());
}

void WebWindow::PressKey(const std::string& name) {
  // The key points into the caller's string, so it holds for this call only.
  Take({.kind = WindowInput::Kind::kKey, .key = name.c_str()});
}

void WebWindow::Deliver(Input input, uint16_t x, uint16_t y) {
  using Kind = WindowInput::Kind;
  switch (input) {
    case Input::kDown:
      return Take({Kind::kDown, x, y});
    case Input::kMove:
      return Take({Kind::kMove, x, y});
    case Input::kUp:
      return Take({Kind::kUp, x, y});
    case Input::kFocusLost:
      return Take({Kind::kFocusLost});
    case Input::kFocusGained:
      return Take({Kind::kFocusGained});
    case Input::kBack:
      return Take({Kind::kBack});
    case Input::kClose:
      return Take({Kind::kClose});
    case Input::kKeyUp:
    case Input::kKeyDown:
    case Input::kKeyLeft:
    case Input::kKeyRight:
    case Input::kKeyEnter:
      return Take({.kind = Kind::kKey, .key = KeyName(input)});
    case Input::kPadUp:
    case Input::kPadDown:
    case Input::kPadLeft:
    case Input::kPadRight:
    case Input::kPadA:
    case Input::kPadB:
    case Input::kPadStart:
      return Take({.kind = Kind::kPad, .key = PadName(input)});
  }
}

void WebWindow::EndIfOver() {
  if (!Ended()) return;
  if (looping_) page::StopFrames();
  looping_ = false;
  if (ended_) {
    auto ended = std::move(ended_);
    // Emptied before the call, so a handler that leads back here is not run a second time.
    ended_ = nullptr;
    ended(QuitCode());
  }
}

}  // namespace platform::web
