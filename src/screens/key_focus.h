// SPDX-License-Identifier: MIT
#pragma once
// The focus of the keys and pads: a cursor over the nine cells on the game screen, and a ring
// over the selection screen's choices. It is drawn only once a key or a pad has moved it and
// goes again at the next pen input, so that a game played with the pen never shows it.
#include <cstdint>

#include "render/button.h"

namespace screens {

enum class FocusStep { kUp, kDown, kLeft, kRight };

// The selection screen's choices in reading order: the close button, which stands in the top
// row, the three scenes, the three marks of each side, the four modes, Start. Start is last,
// so that no step right from it reaches the close button.
enum : int {
  kCloseChoice = 0,
  kFirstSceneChoice = 1,
  kFirstMarkOneChoice = 4,
  kFirstMarkTwoChoice = 7,
  kFirstModeChoice = 10,
  kStartChoice = 14,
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
  // The button a key pressed: it shows its pressed look for a whole frame step, then comes
  // up and clicks at the next, as the pen's down and up would.
  render::Button* pressedByKey = nullptr;
  uint8_t pressPresented = 0;  // a frame step has shown the press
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
// Only what the pen cannot reach is locked: the middle column and Medium below level 2, the
// right column and Hard below level 3. Every other choice is open at every stored level.
bool ChoiceIsLocked(int choice);

// A key's press of the button: its pressed look now, its click at ReleaseKeyPress. A press
// while another is held lets that one go first, with its click.
void PressByKey(render::Button* button);
// The key's button comes up and clicks, if a key holds one.
void ReleaseKeyPress();
// Called by every frame step before it draws: the press a step has shown comes up now, one
// not yet shown is shown by this step.
void StepKeyPress();

// The ring of the frame about to be presented, handed to the renderer: every frame step calls
// it before its present.
void PlaceKeyFocus();

}  // namespace screens
