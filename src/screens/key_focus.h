// SPDX-License-Identifier: MIT
#pragma once
// The focus of the keys and pads: a cursor over the nine cells on the game screen, and a ring
// over the selection screen's choices. It is drawn only once a key or a pad has moved it and
// goes again at the next pen input, so that a game played with the pen never shows it.
#include <cstdint>

#include "render/button.h"

namespace screens {

enum class FocusStep { kUp, kDown, kLeft, kRight };

// The selection screen's choices in reading order: the three scenes, the three marks of each
// side, the four modes, Start, the close button.
enum : int {
  kFirstSceneChoice = 0,
  kFirstMarkOneChoice = 3,
  kFirstMarkTwoChoice = 6,
  kFirstModeChoice = 9,
  kStartChoice = 13,
  kCloseChoice = 14,
  kChoiceCount = 15,
};
constexpr int kCentreCell = 4;

struct KeyFocusState {
  uint8_t shown = 0;
  int cell = kCentreCell;     // game screen
  int choice = kStartChoice;  // selection screen
  // The screen the focus was last placed on: on entering a screen the focus starts over, on
  // Start and on the centre cell, where Enter does what it always did.
  int onSelectionScreen = -1;
  uint8_t tappingByKey = 0;  // a key's tap is on its way through the pen's handlers
};

extern KeyFocusState keyFocusState;

// Moves the focus one step, skipping the choices that are locked; the first step after the
// focus was hidden only shows it where it is. Nothing before the game runs.
void StepKeyFocus(FocusStep step);
// The pen has been used: the ring goes at the next present, and the focus starts over.
void HideKeyFocus();

// What the focus stands on now, on the screen shown: the cell (game screen) or the choice's
// button (selection screen), which may be missing.
int FocusedCell();
render::Button* FocusedButton();
int FocusedChoice();
bool ChoiceIsLocked(int choice);

// The ring of the frame about to be presented, handed to the renderer: every frame step calls
// it before its present.
void PlaceKeyFocus();

}  // namespace screens
