// SPDX-License-Identifier: MIT
#pragma once
// The shell the game's own tests run under: the stored level kept in memory, a write that can
// be made to fail, and the closes counted. Installing it resets it.
#include <cstdint>
#include <optional>

#include "game/shell_calls.h"

namespace korvane_test {

struct StandInShell {
  std::optional<uint32_t> storedLevel;  // none: the level's read fails as a missing value does
  uint32_t readFault = 0;  // when set, every read fails with it, as an unreadable value does
  bool writesFail = false;
  int writes = 0;  // the writes tried
  int closes = 0;
};

inline StandInShell standInShell;

inline void InstallStandInShell() {
  standInShell = {};
  game::shellCalls = {
      [] { return true; },
      [] { ++standInShell.closes; },
      [](uint32_t* level) -> uint32_t {
        if (standInShell.readFault != 0) return standInShell.readFault;
        if (!standInShell.storedLevel) return 2;
        *level = *standInShell.storedLevel;
        return 0;
      },
      [](uint32_t level) -> uint32_t {
        ++standInShell.writes;
        if (standInShell.writesFail) return 5;
        standInShell.storedLevel = level;
        return 0;
      },
  };
}

inline void RemoveStandInShell() { game::shellCalls = game::NoShellCalls(); }

}  // namespace korvane_test
