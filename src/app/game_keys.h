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
//  up, down, left, right: a step of the focus (screens/key_focus.h);
//  enter, kp-enter, space: the focused cell's tap or the focused choice's click (the focus
//    starts on Start, so Enter on the selection screen starts the match);
//  escape: the back button's click on the game screen;
//  m: the sound off, or on again;
//  ctrl+q: the close button's click.
void PressGameKey(const std::string& name);

// A pad's buttons, by the names the window and the headless script share, whatever kind of pad
// (or backend) they came from: up, down, left, right (the d-pad and the left stick) step the
// focus as the arrows do, a is Enter, b the back button, start the Start button.
std::vector<std::string> PadButtonNames();
bool IsPadButton(const std::string& name);
void PressPadButton(const std::string& name);

}  // namespace app
