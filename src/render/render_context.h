// SPDX-License-Identifier: MIT
#pragma once
// What the shell keeps for the whole run and the picture loaders read: the display's
// properties, whether pictures are dithered, and the open data package.
#include <cstdint>

#include "package/package.h"
#include "platform/display.h"

namespace render {

extern platform::DisplayProperties keptDisplayProperties;
extern uint8_t LowColourDisplay;
extern Package* programPackage;

}  // namespace render
