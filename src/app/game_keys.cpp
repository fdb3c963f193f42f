// SPDX-License-Identifier: MIT
#include "app/game_keys.h"

#include "app/back_key.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "game/board.h"
#include "game/match_state.h"
#include "platform/wave_out.h"
#include "platform/window.h"

namespace app {
namespace {

// The cells are squares this wide, one beside the other, whose right and bottom edges are the
// ones taps are tested against.
constexpr uint16_t kCellSize = game::CellHitTable[1].right - game::CellHitTable[0].right;

// A tap at the middle of the cell a keypad digit stands for: 7 8 9 the top row, 1 2 3 the
// bottom one. Only the game screen has cells; on the selection screen the same point would
// press whatever button lies there.
void TapCellOfDigit(int digit) {
  if (!shellState.running || game::matchState.gameState == game::kSelectionScreen) return;
  const int row = 2 - (digit - 1) / 3;
  const int column = (digit - 1) % 3;
  const game::CellEdges edges = game::CellHitTable[row * 3 + column];
  const intptr_t centre =
      platform::PointParam(edges.right - kCellSize / 2, edges.bottom - kCellSize / 2);
  platform::Window& window = platform::GetWindow();
  window.Send(platform::kMsgLButtonDown, platform::kKeyLButton, centre);
  window.Send(platform::kMsgLButtonUp, 0, centre);
}

// The digit of "1" to "9" or "kp1" to "kp9", or 0.
int DigitOf(const std::string& name) {
  const std::string digit = name.starts_with("kp") ? name.substr(2) : name;
  return digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9' ? digit[0] - '0' : 0;
}

}  // namespace

void PressGameKey(const std::string& name) {
  if (!IsGameKey(name)) return;
  if (const int digit = DigitOf(name)) {
    TapCellOfDigit(digit);
  } else if (name == "enter" || name == "kp-enter" || name == "space") {
    PressStartKey();
  } else if (name == "escape") {
    PressBackKey();
  } else if (name == "m") {
    platform::SetSoundMuted(!platform::SoundMuted());
  } else if (name == "ctrl+q") {
    CloseApplication();
  }
}

}  // namespace app
