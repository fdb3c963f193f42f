// SPDX-License-Identifier: MIT
#pragma once
// The selection screen's choices by name, in reading order (kCloseChoice, kFirstSceneChoice ...
// kStartChoice), as the event trace names them.
#include "screens/key_focus.h"

namespace screens {

inline constexpr const char* kChoiceNames[kChoiceCount] = {
    "close", "sky",    "ocean",       "sand", "x",      "starfish", "scorpion", "o",
    "clam",  "cactus", "two-players", "easy", "medium", "hard",     "start"};

}  // namespace screens
