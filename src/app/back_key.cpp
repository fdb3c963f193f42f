// SPDX-License-Identifier: MIT
#include "app/back_key.h"

#include "app/shell_state.h"
#include "game/match_state.h"
#include "screens/scene_assets.h"

namespace app {

void PressBackKey() {
  if (!shellState.running || game::matchState.gameState == game::kSelectionScreen) return;
  render::Button* back = screens::sceneAssets.BackButton;
  if (back == nullptr || !back->IsShown() || back->onClick == nullptr) return;
  // Called as the button calls it, but without the pen's 500 ms guard: a key is never a
  // stray touch.
  back->onClick(back->left, back->top, 0, back);
}

}  // namespace app
