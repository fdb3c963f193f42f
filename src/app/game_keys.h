// SPDX-License-Identifier: MIT
#pragma once
// The keys of the desktop, by the names the window and the headless script share. None of them
// changes how the game plays with the pen: each does what a button or a tap already does.
#include <string>
#include <vector>

namespace app {

// Every key name the game answers to.
std::vector<std::string> GameKeyNames();
bool IsGameKey(const std::string& name);

// What the key does now; nothing for a name that is no key of the game's.
//  1 to 9, kp1 to kp9: a tap at the centre of the cell laid out as on a keypad (7 8 9 on top),
//    on the game screen only;
//  enter, kp-enter, space: the Start button's click on the selection screen;
//  escape: the back button's click on the game screen;
//  m: the sound off, or on again;
//  ctrl+q: the close button's click.
void PressGameKey(const std::string& name);

}  // namespace app
