// SPDX-License-Identifier: MIT
#include "app/sdl/window_session.h"

#include "app/back_key.h"
#include "app/game_keys.h"
#include "app/headless_runner.h"

namespace app {

using platform::sdl::Input;

// Turns a window input into the script command that replays it. The position is copied whatever
// the kind, the name only for keys and pad buttons. A new kind needs its own case, or its command
// keeps the default op.
ScriptCommand AsCommand(const Input& input) {
  ScriptCommand command;
  command.x = input.x;
  command.y = input.y;
  switch (input.kind) {
    case Input::Kind::kDown:
      command.op = ScriptOp::kDown;
      break;
    case Input::Kind::kMove:
      command.op = ScriptOp::kMove;
      break;
    case Input::Kind::kUp:
      command.op = ScriptOp::kUp;
      break;
    case Input::Kind::kFocusLost:
      command.op = ScriptOp::kFocusLost;
      break;
    case Input::Kind::kFocusGained:
      command.op = ScriptOp::kFocusGained;
      break;
    case Input::Kind::kBack:
      command.op = ScriptOp::kBack;
      break;
    case Input::Kind::kClose:
      command.op = ScriptOp::kClose;
      break;
    case Input::Kind::kKey:
      command.op = ScriptOp::kKey;
      // A null key gives an empty name, so no null pointer is assigned.
      command.name = input.key != nullptr ? input.key : "";
      break;
    case Input::Kind::kPad:
      command.op = ScriptOp::kPad;
      command.name = input.key != nullptr ? input.key : "";
      break;
  }
  return command;
}

void ConnectKeys(platform::sdl::SdlWindow& window) {
  window.SetBackKey(PressBackKey);
  window.SetGameKeys([](const char* name) { PressGameKey(name); });
  window.SetPadButtons([](const char* name) { PressPadButton(name); });
}

void RecordInputs(platform::sdl::SdlWindow& window, Recorder& recorder) {
  // The observer holds the recorder by reference, so the recorder must outlive its calls.
  window.SetInputObserver([&recorder](uint32_t tick, const Input& input) {
    // The state goes before the close, so a replay reports it first. With the last input at tick
    // 4200 and a close at 5000, NoteState writes the wait of 800 and Note adds none.
    if (input.kind == Input::Kind::kClose) recorder.NoteState(tick, StateLine(tick));
    recorder.Note(tick, AsCommand(input));
  });
}

}  // namespace app
