// SPDX-License-Identifier: MIT
#pragma once
// What the game and its screens ask of the program around them: the one-time start-up, the
// close, and the stored level. The shell installs its calls when it starts; until then each
// does nothing, a level read failing, so the game's own tests can install a stand-in.
#include <cstdint>

namespace game {

struct ShellCalls {
  // Run by every new match before anything else; false when it closed the program.
  bool (*startUp)();
  // Closes the program, as the close button does.
  void (*closeProgram)();
  // The stored "CurrentLevel": 0 with the value in level, otherwise the store's error code.
  uint32_t (*readLevel)(uint32_t* level);
  // 0 when stored, otherwise the store's error code.
  uint32_t (*writeLevel)(uint32_t level);
};

extern ShellCalls shellCalls;

// The calls that do nothing, as before any shell is installed.
ShellCalls NoShellCalls();

}  // namespace game
