// SPDX-License-Identifier: MIT
#pragma once
// What the arrows, Enter and a pad's buttons do with the focus of the keys.
#include "screens/key_focus.h"

namespace app {

// A tap at the middle of the cell, as the pen would give it, so that the game refuses what it
// would refuse a pen; on the game screen only.
void TapCell(int cell);
// One step of the focus, once the game runs.
void StepFocus(screens::FocusStep step);
// The focused cell tapped, or the focused choice's button clicked.
void PressFocused();

}  // namespace app
