// SPDX-License-Identifier: MIT
#pragma once
// The windowed program's own wiring, on every window backend: the window's Escape key to the
// back button, its other keys and pads to the game, and its inputs to a recorder of the session.
#include <cstdint>

#include "app/command_line.h"
#include "app/headless_script.h"
#include "app/record.h"
#include "platform/loop_window.h"

namespace app {

// The input as the script command that gives the game the same.
ScriptCommand AsCommand(const platform::WindowInput& input);

// Escape on the game screen is the back button; the game's other keys do what game_keys.h says.
void ConnectKeys(platform::LoopWindow& window);

// Every input the window delivers goes into the recorder too; at the close, the window's state
// line goes with a `state` command, for the replay's to be compared with.
void RecordInputs(platform::LoopWindow& window, Recorder& recorder);

// The game in the window, with the session recorded where --record asks for it: the game's
// status, or 2 when the recording cannot be made or written.
int RunSession(const CommandLine& commandLine, platform::LoopWindow& window, uint32_t startTick);

}  // namespace app
