// SPDX-License-Identifier: MIT
#pragma once
// The windowed program's wiring on any window on real time (platform::LoopWindow): the
// window's Escape key to the back button, its game keys and pad buttons to the game, and its
// inputs to a recorder of the session. Every backend's windowed run plays through here.
#include <cstdint>
#include <functional>
#include <string>

#include "app/command_line.h"
#include "app/headless_script.h"
#include "app/record.h"
#include "platform/loop_window.h"

namespace app {

// The input as the script command that gives the game the same.
ScriptCommand AsCommand(const platform::WindowInput& input);

// Escape on the game screen is the back button; the game's other keys and the pad's buttons do
// what game_keys.h says.
void ConnectKeys(platform::WindowRules& window);

// Every input the window delivers goes into the recorder too; at the close, the window's state
// line goes with a `state` command, for the replay's to be compared with.
void RecordInputs(platform::LoopWindow& window, Recorder& recorder);

// The game played in the window until it closes, recorded when the command line asks
// (--record), the clock starting at startTick; the program's exit status. A recording that
// stops early is said on stderr and, where the window can show one, by a notice.
int PlayInWindow(platform::LoopWindow& window, uint32_t startTick, const CommandLine& commandLine,
                 const std::function<void(const std::string&)>& notice = {});

}  // namespace app
