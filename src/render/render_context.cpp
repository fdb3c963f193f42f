// SPDX-License-Identifier: MIT
#include "render/render_context.h"

namespace render {

platform::DisplayProperties keptDisplayProperties;
uint8_t LowColourDisplay = 0;

}  // namespace render
