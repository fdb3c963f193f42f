// SPDX-License-Identifier: MIT
#pragma once
// Routes every pen message, in a fixed order, to the one thing that may take it: the close
// button, then the selection buttons or, on the game screen, the back button and the board.
#include <cstdint>

#include "render/button.h"

namespace screens {

struct PointerState {
  render::Button* trackedButton = nullptr;  // the selection button the pen is pressing
  uint8_t xButtonHover = 0;
  uint8_t backButtonHover = 0;
};

extern PointerState pointerState;

void PenDown(uint16_t x, uint16_t y, uintptr_t keys);
void PenUp(uint16_t x, uint16_t y, uintptr_t keys);
void PenMove(uint16_t x, uint16_t y, uintptr_t keys);

}  // namespace screens
