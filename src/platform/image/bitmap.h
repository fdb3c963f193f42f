// SPDX-License-Identifier: MIT
#pragma once
// The bitmap the decoder hands out: bottom-up 24-bit blue-green-red rows, each padded to a
// multiple of 4 bytes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image_decoder.h"

namespace platform {

struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerRow = 0;
  uint16_t bitsPerPixel = 24;
  std::vector<uint8_t> bits;

  // Row y of the picture, counted from its top.
  uint8_t* PictureRow(uint32_t y) {
    return bits.data() + static_cast<size_t>(height - 1 - static_cast<int32_t>(y)) * bytesPerRow;
  }
};

// A black bitmap of that size, or none when the memory cannot be had.
std::unique_ptr<Bitmap> MakeBitmap(uint32_t width, uint32_t height);

}  // namespace platform
