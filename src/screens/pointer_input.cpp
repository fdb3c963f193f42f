// SPDX-License-Identifier: MIT
#include "screens/pointer_input.h"

#include "game/match_state.h"
#include "screens/key_focus.h"
#include "screens/scene_assets.h"

namespace screens {

// Hands each pen message to a single target or drops it, and remembers in pointerState what the
// pen was over. The close button is tested first on every screen, ahead of the time guards, so it
// answers at once. After it the game state chooses between the selection buttons and the back
// button, and a press that hits neither on the game screen goes to the board. PenMove compares the
// remembered state with the new position to choose between enter, stay and leave.
PointerState pointerState;

namespace {

// Edges included: a w x h button answers on (w + 1) x (h + 1) pixels. A point off the
// picture is on no button.
bool OnButton(Button* button, uint16_t x, uint16_t y) {
  const render::Point topLeft = button->TopLeft();
  const render::Point bottomRight = button->BottomRight();
  return platform::OnPicture(x, y) && topLeft.x <= x && x <= bottomRight.x && topLeft.y <= y &&
         y <= bottomRight.y;
}

// The close button sits in the top right corner, so everything on the picture right of its
// left edge and above its bottom edge counts as on it.
bool OnCloseCorner(Button* button, uint16_t x, uint16_t y) {
  return platform::OnPicture(x, y) && x >= button->TopLeft().x && y <= button->BottomRight().y;
}

// Slots may be empty and buttons may be hidden; neither kind takes a press.
bool Usable(Button* button) { return button != nullptr && button->IsShown(); }

bool BackButtonTakes(uint16_t x, uint16_t y) {
  Button* back = sceneAssets.backButton.get();
  return Usable(back) && OnButton(back, x, y);
}

bool OnSelectionScreen() { return game::matchState.gameState == game::kSelectionScreen; }

// The pen's own input takes the keys' focus off the screen; a key's tap, which comes this way
// too, leaves it.
void PenUsed() {
  if (!keyFocusState.tappingByKey) HideKeyFocus();
}

}  // namespace

void LeaveHeldButtons() {
  PointerState& p = pointerState;
  SceneAssets& a = sceneAssets;
  if (Button* close = a.xButton.get(); close != nullptr && (p.xButtonHover || close->pressed)) {
    close->PenLeave(0, 0, 0);
  }
  p.xButtonHover = 0;
  if (p.trackedButton != nullptr) p.trackedButton->PenLeave(0, 0, 0);
  p.trackedButton = nullptr;
  if (Button* back = a.backButton.get(); back != nullptr && (p.backButtonHover || back->pressed)) {
    back->PenLeave(0, 0, 0);
  }
  p.backButtonHover = 0;
}

void PenDown(uint16_t x, uint16_t y, uintptr_t keys) {
  PenUsed();
  PointerState& p = pointerState;
  // The backends press only on the picture; a press anywhere else is not the game's.
  if (!platform::OnPicture(x, y)) return;
  if (Button* close = sceneAssets.xButton.get()) {
    if (OnCloseCorner(close, x, y)) {
      close->PenDown(x, y, keys);
      return;
    }
    p.xButtonHover = 0;
  }
  if (OnSelectionScreen()) {
    if (game::ElapsedSince(game::matchState.matchStartTime) <= game::kInputGuardMs) return;
    for (Button* button : sceneAssets.selectionButtons) {
      if (Usable(button) && OnButton(button, x, y)) {
        button->PenDown(x, y, keys);
        p.trackedButton = button;
        return;
      }
    }
    return;
  }
  if (BackButtonTakes(x, y)) {
    sceneAssets.backButton->PenDown(x, y, keys);
    return;
  }
  game::GameTap(x, y);
}

void PenUp(uint16_t x, uint16_t y, uintptr_t keys) {
  PenUsed();
  PointerState& p = pointerState;
  // Lifted off the picture: the pen let go of whatever it held there, and clicks nothing.
  if (!platform::OnPicture(x, y)) {
    LeaveHeldButtons();
    return;
  }
  if (Button* close = sceneAssets.xButton.get()) {
    if (OnCloseCorner(close, x, y)) {
      close->PenUp(x, y, keys);
      return;
    }
    p.xButtonHover = 0;
  }
  if (OnSelectionScreen()) {
    if (game::ElapsedSince(game::matchState.matchStartTime) <= game::kInputGuardMs) return;
    for (Button* button : sceneAssets.selectionButtons) {
      if (Usable(button) && OnButton(button, x, y)) {
        button->PenUp(x, y, keys);
        p.trackedButton = nullptr;
        return;
      }
    }
    return;
  }
  if (game::ElapsedSince(game::matchState.roundStartTime) <= game::kInputGuardMs) return;
  if (BackButtonTakes(x, y)) sceneAssets.backButton->PenUp(x, y, keys);
}

void PenMove(uint16_t x, uint16_t y, uintptr_t keys) {
  PenUsed();
  PointerState& p = pointerState;
  if (Button* close = sceneAssets.xButton.get()) {
    if (OnCloseCorner(close, x, y)) {
      if (p.xButtonHover) {
        close->PenStay(x, y, keys);
      } else {
        close->PenEnter(x, y, keys);
      }
      p.xButtonHover = 1;
      return;
    }
    if (p.xButtonHover) close->PenLeave(x, y, keys);
    p.xButtonHover = 0;
  }
  switch (game::matchState.gameState) {
    case game::kSelectionScreen: {
      Button* remembered = nullptr;
      for (Button* button : sceneAssets.selectionButtons) {
        if (!Usable(button)) continue;
        if (OnButton(button, x, y)) {
          if (button == p.trackedButton) {
            button->PenStay(x, y, keys);
          } else {
            button->PenEnter(x, y, keys);
          }
          remembered = button;
        } else if (button == p.trackedButton) {
          button->PenLeave(x, y, keys);
        }
      }
      p.trackedButton = remembered;
      break;
    }
    case game::kPlaying: {
      Button* back = sceneAssets.backButton.get();
      if (back == nullptr) break;
      if (OnButton(back, x, y)) {
        if (p.backButtonHover) {
          back->PenStay(x, y, keys);
        } else {
          back->PenEnter(x, y, keys);
        }
        p.backButtonHover = 1;
      } else {
        if (p.backButtonHover) back->PenLeave(x, y, keys);
        p.backButtonHover = 0;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace screens
