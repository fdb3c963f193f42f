// SPDX-License-Identifier: MIT
#pragma once
// The 240 x 320 composition frame, its per-pixel change map, and the two presents.
#include <cstdint>

#include "platform/display.h"

namespace render {

using platform::kFrameHeight;
using platform::kFrameWidth;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;

extern uint16_t BackBuffer[kFramePixels];
extern uint8_t DirtyMap[kFramePixels];  // 1 = changed since it last reached the display

// 0 when copied (also for a reported size of 0), 2 when there was no display memory.
[[nodiscard]] int PresentFrame();
void PresentChanges();

}  // namespace render
