// SPDX-License-Identifier: MIT
#pragma once
// PNG and JPEG files written with fixed settings, so the same pixels always give the same bytes.
#include <string>

#include "surface.h"

namespace art {

// Grey, RGB or RGBA by the pixels' channel count; no time stamp or other varying chunk.
void WritePng(const std::string& path, const Pixels& pixels);
// Baseline JPEG, full-resolution colour (no chroma subsampling) at a fixed quality.
void WriteJpeg(const std::string& path, const Pixels& pixels, int quality);

}  // namespace art
