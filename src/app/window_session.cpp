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

// The position is copied for every kind of input, and a name is set only for keys and pad buttons.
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
      // A null key is recorded as an empty name.
      command.name = input.key != nullptr ? input.key : "";
      break;
    case Input::Kind::kPad:
      command.op = ScriptOp::kPad;
      command.name = input.key != nullptr ? input.key : "";
      break;
  }
  return command;
}

void ConnectKeys(platform::WindowRules& window) {
  window.SetBackKey(PressBackKey);
  window.SetGameKeys([](const char* name) { PressGameKey(name); });
  window.SetPadButtons([](const char* name) { PressPadButton(name); });
}

// The observer holds recorder by reference, so recorder must outlive every input the window
// delivers.
void RecordInputs(platform::LoopWindow& window, Recorder& recorder) {
  window.SetInputObserver([&recorder](uint32_t tick, const Input& input) {
    // Noted ahead of the close command, so the state line comes before it under the same tick.
    if (input.kind == Input::Kind::kClose) recorder.NoteState(tick, StateLine(tick));
    recorder.Note(tick, AsCommand(input));
  });
}

int PlayInWindow(platform::LoopWindow& window, uint32_t startTick, const CommandLine& commandLine,
                 const std::function<void(const std::string&)>& notice) {
  ConnectKeys(window);
  Recorder recorder;
  if (!commandLine.recordFile.empty()) {
    // Read as the game is about to read it, which it then finds unchanged.
    uint32_t level = 1;
    // A failed read falls back to level 1, whatever it may have left in level.
    if (ReadSetting(kCurrentLevel, &level) != 0) level = 1;
    // An empty string means the file opened; otherwise the run ends with status 2 before the game
    // starts.
    if (std::string fault =
            recorder.Open(commandLine.recordFile, startTick, level, commandLine.dataFile);
        !fault.empty()) {
      std::fprintf(stderr, "korvane: %s\n", fault.c_str());
      return 2;
    }
    RecordInputs(window, recorder);
    // Said as it happens; the game goes on, and the script keeps what was written before.
    recorder.OnFault([&notice](const std::string& fault) {
      std::fprintf(stderr, "korvane: %s; the recording stops here, and keeps what it holds\n",
                   fault.c_str());
      // An empty std::function throws when called, so without a notice only stderr gets the
      // message.
      if (!notice) return;
      // The notice keeps just the text after the last ": ", so "a: b: disk full" gives "disk
      // full"; without that separator the whole fault is shown.
      const size_t reason = fault.rfind(": ");
      notice("recording stopped: " +
             (reason == std::string::npos ? fault : fault.substr(reason + 2)));
    });
  }
  const int status = GameEntry(1);  // shown normally
  // A fault from closing overrides the game's result: a game that returned 0 still exits with 2.
  if (std::string fault = recorder.Close(); !fault.empty()) {
    std::fprintf(stderr, "korvane: the recording stopped early: %s\n", fault.c_str());
    return 2;
  }
  return status;
}

}  // namespace app
