// SPDX-License-Identifier: MIT
#pragma once
// Routes every pen message, in a fixed order, to the one thing that may take it: the close
// button, then the selection buttons or, on the game screen, the back button and the board.
#include <cstdint>

#include "platform/window.h"
#include "render/button.h"

namespace screens {

struct PointerState {
  render::Button* trackedButton = nullptr;  // the selection button the pen is pressing
  uint8_t xButtonHover = 0;
  uint8_t backButtonHover = 0;
};

extern PointerState pointerState;

// Points off the picture (platform/window.h) lie on no button; a release there is a leave.
void PenDown(uint16_t x, uint16_t y, uintptr_t keys);
void PenUp(uint16_t x, uint16_t y, uintptr_t keys);
void PenMove(uint16_t x, uint16_t y, uintptr_t keys);

// Every button the pen holds or hovers over gets its leave (the normal look, no click), as when
// the pen is dragged off it: a key acts as the pen would, never around a button it holds.
void LeaveHeldButtons();

}  // namespace screens
