// SPDX-License-Identifier: MIT
// The names of the game's keys, apart from what they do, so that the script reader knows them
// without the game.
#include <algorithm>
#include <iterator>

#include "app/game_keys.h"

namespace app {
namespace {

constexpr const char* kNames[] = {
    "1",   "2",   "3",   "4",   "5",   "6",   "7",     "8",        "9",
    "kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7",   "kp8",      "kp9",
    "enter", "kp-enter", "space", "escape", "m", "ctrl+q",
};

}  // namespace

std::vector<std::string> GameKeyNames() { return {std::begin(kNames), std::end(kNames)}; }

bool IsGameKey(const std::string& name) {
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&name](const char* known) { return name == known; });
}

}  // namespace app
