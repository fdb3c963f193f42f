// SPDX-License-Identifier: MIT
#pragma once
// The Escape key of the desktop: on the game screen it is the back button's click, with the
// button's own callback, so that it works whenever the button is there to click.
namespace app {

// Runs the back button's click when the game screen shows the button; nothing otherwise.
void PressBackKey();

}  // namespace app
