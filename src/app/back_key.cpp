// SPDX-License-Identifier: MIT
#include "app/back_key.h"

#include "app/shell_state.h"
#include "game/match_state.h"
#include "screens/key_focus.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"

namespace app {
namespace {

// The pen's 500 ms guards hold for a key too: the Enter that ends a match, pressed again at
// once, must not start the next one before the selection screen has been seen. The close
// button has no guard.
bool GuardAllows(const render::Button* button) {
  if (button == screens::sceneAssets.xButton.get()) return true;
  const game::MatchState& m = game::matchState;
  const uint32_t since =
      m.gameState == game::kSelectionScreen ? m.matchStartTime : m.roundStartTime;
  return game::ElapsedSince(since) > game::kInputGuardMs;
}

}  // namespace

void ClickButton(render::Button* button) {
  if (button == nullptr || !button->IsShown() || button->onClick == nullptr) return;
  if (!GuardAllows(button)) return;
  // A button the pen still holds lets go first, or it would stay pressed on the next screen
  // and click at the pen's next lift on it.
  screens::LeaveHeldButtons();
  screens::PressByKey(button);
}

void PressBackKey() {
  if (!shellState.running || game::matchState.gameState == game::kSelectionScreen) return;
  ClickButton(screens::sceneAssets.backButton.get());
}

void StartMatchNow() {
  if (!shellState.running || game::matchState.gameState != game::kSelectionScreen) return;
  render::Button* start = screens::sceneAssets.startButton.get();
  if (start == nullptr || !start->IsShown() || start->onClick == nullptr) return;
  screens::LeaveHeldButtons();
  start->onClick(start->left, start->top, 0, start);
}

void PressStartKey() {
  if (!shellState.running || game::matchState.gameState != game::kSelectionScreen) return;
  ClickButton(screens::sceneAssets.startButton.get());
}

}  // namespace app
