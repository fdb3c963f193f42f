// SPDX-License-Identifier: MIT
#include "app/back_key.h"

#include "app/shell_state.h"
#include "game/match_state.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"

namespace app {
void ClickButton(render::Button* button) {
  if (button == nullptr || !button->IsShown() || button->onClick == nullptr) return;
  // A button the pen still holds lets go first, or it would stay pressed on the next screen
  // and click at the pen's next lift on it.
  screens::LeaveHeldButtons();
  // Called as the button calls it, but without the pen's 500 ms guard: a key is never a
  // stray touch.
  button->onClick(button->left, button->top, 0, button);
}

void PressBackKey() {
  if (!shellState.running || game::matchState.gameState == game::kSelectionScreen) return;
  ClickButton(screens::sceneAssets.backButton.get());
}

void PressStartKey() {
  if (!shellState.running || game::matchState.gameState != game::kSelectionScreen) return;
  ClickButton(screens::sceneAssets.startButton.get());
}

}  // namespace app
