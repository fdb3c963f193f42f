// SPDX-License-Identifier: MIT
#pragma once
// The headless script: one command a line, '#' starts a comment, coordinates in frame pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class ScriptOp {
  kWait,
  kDown,
  kMove,
  kUp,
  kTap,
  kFocusLost,
  kFocusGained,
  kShot,
  kState,
  kClose,
  kBack,  // the Escape key: on the game screen, the back button's click
  kKey,   // a key of the window, by its name
  kPad,   // a pad's button, by its name
  // An online match: wait (in real time, virtual time standing still) for the friend.
  kWaitFriend,
  // A recorded online match: this game's seat, and what the friend did, when it arrived.
  kOnline,
  kFriendJoin,
  kFriendMove,
  kFriendNext,
  kFriendLeave,
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::kState;
  int line = 0;
  uint32_t ms = 0;  // wait; online's seat and friend-move's cell
  uint16_t x = 0;   // down, move, up, tap
  uint16_t y = 0;
  std::string name;  // shot, key, pad
};

// The command as one line of a script, without its newline; ParseScript reads it back.
std::string FormatCommand(const ScriptCommand& command);

// Reads the whole script. False with "script:LINE: message" for the first line it cannot read.
[[nodiscard]] bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands,
                               std::string* error);

}  // namespace app
