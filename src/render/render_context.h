// SPDX-License-Identifier: MIT
#pragma once
// What the shell keeps for the whole run and the picture loaders read: the display's
// properties and whether pictures are dithered.
#include <cstdint>

#include "platform/display.h"

namespace render {

extern platform::DisplayProperties keptDisplayProperties;
extern uint8_t LowColourDisplay;

}  // namespace render
