// SPDX-License-Identifier: MIT
#include "app/game_records.h"

#include "app/shell_state.h"
#include "game/game_records.h"

namespace app {

// Clears the game's records, then replaces shellState with a value-initialised one.
void ResetGameRecords() {
  game::ResetGameRecords();
  shellState = {};
}

}  // namespace app
