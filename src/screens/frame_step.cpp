// SPDX-License-Identifier: MIT
#include "screens/frame_step.h"

#include "game/board.h"
#include "game/match_state.h"
#include "render/back_buffer.h"
#include "screens/game_screen.h"
#include "screens/key_focus.h"
#include "screens/selection_screen.h"

namespace screens {

void FrameStep() {
  game::StartFrameStep();
  if (game::matchState.gameState == game::kSelectionScreen) {
    DrawSelectionScreen();
  } else {
    DrawUpperLayer();
  }
  // Taken before the rules run, which may place a mark in this step.
  const game::MarkMasks masks = game::ComputeMarkMasks(game::matchState.board);
  DrawBoardPass();
  PlaceKeyFocus();
  render::PresentChanges();
  game::FinishFrameStep(masks);
}

}  // namespace screens
