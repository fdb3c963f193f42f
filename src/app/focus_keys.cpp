// SPDX-License-Identifier: MIT
#include "app/focus_keys.h"

#include "app/back_key.h"
#include "app/shell_state.h"
#include "game/board.h"
#include "game/match_state.h"
#include "platform/window.h"
#include "screens/key_focus.h"
#include "screens/pointer_input.h"

namespace app {
namespace {

constexpr uint16_t kCellSize = game::CellHitTable[1].right - game::CellHitTable[0].right;

}  // namespace

void TapCell(int cell) {
  if (!shellState.running || game::matchState.gameState == game::kSelectionScreen) return;
  const game::CellEdges edges = game::CellHitTable[cell];
  const intptr_t centre =
      platform::PointParam(edges.right - kCellSize / 2, edges.bottom - kCellSize / 2);
  // The key's tap is a new touch: whatever the pen holds lets go of it first.
  screens::LeaveHeldButtons();
  platform::Window& window = platform::GetWindow();
  // A key's tap is no pen: the focus stays shown.
  screens::keyFocusState.tappingByKey = 1;
  window.Send(platform::kMsgLButtonDown, platform::kKeyLButton, centre);
  window.Send(platform::kMsgLButtonUp, 0, centre);
  screens::keyFocusState.tappingByKey = 0;
}

void StepFocus(screens::FocusStep step) {
  if (!shellState.running) return;
  screens::StepKeyFocus(step);
}

void PressFocused() {
  if (!shellState.running) return;
  if (game::matchState.gameState == game::kSelectionScreen) {
    ClickButton(screens::FocusedButton());
  } else {
    TapCell(screens::FocusedCell());
  }
}

}  // namespace app
