// SPDX-License-Identifier: MIT
#pragma once
// The windowed program's own wiring: the window's Escape key to the back button, and its inputs
// to a recorder of the session. Built into the program (and its tests), not the game's library,
// since it knows the SDL window.
#include "app/headless_script.h"
#include "app/record.h"
#include "platform/sdl/sdl_window.h"

namespace app {

// The input as the script command that gives the game the same.
ScriptCommand AsCommand(const platform::sdl::Input& input);

// Escape on the game screen is the back button; the game's other keys do what game_keys.h says.
void ConnectKeys(platform::sdl::SdlWindow& window);

// Every input the window delivers goes into the recorder too; at the close, the window's state
// line goes with a `state` command, for the replay's to be compared with.
void RecordInputs(platform::sdl::SdlWindow& window, Recorder& recorder);

}  // namespace app
