// SPDX-License-Identifier: MIT
#pragma once
// The selection screen: the background, the two mark themes and the mode, with the columns of
// locked levels drawn faded; Start leads to the game screen.
#include <cstdint>

#include "render/button.h"

namespace screens {

constexpr uint8_t kLockFade = 170;

// Kept from match to match for the whole run.
struct SelectionState {
  uint16_t backgroundChoice = 0;
  uint16_t markOneChoice = 0;
  uint16_t markTwoChoice = 0;
  uint16_t backgroundFrameX = 0;
  uint16_t markOneFrameX = 0;  // 0: no frame placed yet
  uint16_t markTwoFrameX = 0;
};

extern SelectionState selectionState;

void DrawSelectionScreen();
// The click of all 18 selection buttons; 2 when a chosen background cannot be decoded.
[[nodiscard]] int OnSelectionButton(int32_t x, int32_t y, uintptr_t keys, render::Button* button);
void HideSelectionScreen();

}  // namespace screens
