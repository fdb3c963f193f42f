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

WebWindow::WebWindow(sdl::LoopClock& clock) : clock_(clock), lastInputAt_(clock.Clock().Now()) {
  // Every timer tick and finished buffer is followed by its paint, as in a headless run.
  clock_.Clock().SetAfterEach([this] { return Idle(); });
}

WebWindow::~WebWindow() { clock_.Clock().SetAfterEach(nullptr); }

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

void WebWindow::Deliver(Input input, uint16_t x, uint16_t y) {
  if (!looping_ || Ended()) return;
  // What fell due before the input came runs first, as it does in a replay.
  if (!clock_.CatchUp()) return EndIfOver();
  if (clock_.Clock().Now() != lastInputAt_ && !Idle()) return EndIfOver();  // a replay's wait
  lastInputAt_ = clock_.Clock().Now();
  switch (input) {
    case Input::kDown:
      PenDown(x, y);
      break;
    case Input::kMove:
      PenMove(x, y);
      break;
    case Input::kUp:
      PenUp(x, y);
      break;
    case Input::kFocusLost:
      if (IsForeground()) LoseFocus();
      break;
    case Input::kFocusGained:
      if (!IsForeground()) GainFocus();
      break;
    case Input::kBack:
      if (back_) back_();
      break;
    case Input::kClose:
      Close();
      break;
  }
  Idle();
  EndIfOver();
}

void WebWindow::EndIfOver() {
  if (!Ended()) return;
  const bool wasLooping = looping_;
  looping_ = false;
  if (wasLooping) StopFrames();
  if (ended_) {
    auto ended = std::move(ended_);
    ended_ = nullptr;
    ended(QuitCode());
  }
}

}  // namespace platform::web
