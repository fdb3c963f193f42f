// SPDX-License-Identifier: MIT
// The names of the game's keys, apart from what they do, so that the script reader knows them
// without the game.
#include <algorithm>
#include <iterator>

#include "app/game_keys.h"

namespace app {
namespace {

constexpr const char* kNames[] = {
    "1",     "2",      "3",   "4",      "5",   "6",    "7",    "8",     "9",     "kp1",
    "kp2",   "kp3",    "kp4", "kp5",    "kp6", "kp7",  "kp8",  "kp9",   "enter", "kp-enter",
    "space", "escape", "m",   "ctrl+q", "up",  "down", "left", "right",
};

constexpr const char* kPadNames[] = {"up", "down", "left", "right", "a", "b", "start"};

template <size_t N>
bool Among(const char* const (&names)[N], const std::string& name) {
  return std::any_of(std::begin(names), std::end(names),
                     [&name](const char* known) { return name == known; });
}

}  // namespace

std::vector<std::string> GameKeyNames() { return {std::begin(kNames), std::end(kNames)}; }

bool IsGameKey(const std::string& name) { return Among(kNames, name); }

std::vector<std::string> PadButtonNames() { return {std::begin(kPadNames), std::end(kPadNames)}; }

bool IsPadButton(const std::string& name) { return Among(kPadNames, name); }

}  // namespace app
