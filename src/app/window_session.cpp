// SPDX-License-Identifier: MIT
#include "app/window_session.h"

#include <cstdio>
#include <string>

#include "app/back_key.h"
#include "app/game_keys.h"
#include "app/headless_runner.h"
#include "app/settings.h"
#include "app/shell.h"

namespace app {

using Input = platform::WindowInput;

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
      command.name = input.key != nullptr ? input.key : "";
      break;
    case Input::Kind::kPad:
      command.op = ScriptOp::kPad;
      command.name = input.key != nullptr ? input.key : "";
      break;
  }
  return command;
}

void ConnectKeys(platform::LoopWindow& window) {
  window.SetBackKey(PressBackKey);
  window.SetGameKeys([](const char* name) { PressGameKey(name); });
  window.SetPadButtons([](const char* name) { PressPadButton(name); });
}

void RecordInputs(platform::LoopWindow& window, Recorder& recorder) {
  window.SetInputObserver([&recorder](uint32_t tick, const Input& input) {
    if (input.kind == Input::Kind::kClose) recorder.NoteState(tick, StateLine(tick));
    recorder.Note(tick, AsCommand(input));
  });
}

int RunSession(const CommandLine& commandLine, platform::LoopWindow& window, uint32_t startTick) {
  Recorder recorder;
  if (!commandLine.recordFile.empty()) {
    // Read as the game is about to read it, which it then finds unchanged.
    uint32_t level = 1;
    if (ReadSetting(kCurrentLevel, &level) != 0) level = 1;
    if (std::string fault =
            recorder.Open(commandLine.recordFile, startTick, level, commandLine.dataFile);
        !fault.empty()) {
      std::fprintf(stderr, "korvane: %s\n", fault.c_str());
      return 2;
    }
    RecordInputs(window, recorder);
  }
  const int status = GameEntry(1);  // shown normally
  if (std::string fault = recorder.Close(); !fault.empty()) {
    std::fprintf(stderr, "korvane: %s\n", fault.c_str());
    return 2;
  }
  return status;
}

}  // namespace app
