// SPDX-License-Identifier: MIT
#pragma once
// The keys that are a button's click: Escape on the game screen is the back button, Enter on
// the selection screen the Start button, each with the button's own callback, so that a key
// works whenever its button is there to click.
#include "render/button.h"

namespace app {

// The button pressed as the pen would press it, when the button is shown and the pen's guard
// would let a tap through: the pressed look until the next frame step has been presented,
// then the click. Nothing otherwise.
void ClickButton(render::Button* button);

// Runs the back button's click when the game screen shows the button; nothing otherwise.
void PressBackKey();
// Runs the Start button's click when the selection screen shows the button; nothing otherwise.
void PressStartKey();
// The Start button's click at once, with no press to show and no guard: the game's own start of
// a match (an online room's, when both seats are there), not a player's key.
void StartMatchNow();

}  // namespace app
