// SPDX-License-Identifier: MIT
// The headless run's pictures where there is no libpng (the browser, Windows), through
// stb_image_write.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/rgb_png.h"

namespace platform {
namespace {

// Receives the encoded bytes from stb_image_write; context is the output vector that EncodeRgbPng
// passes along.
void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* from = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
}

}  // namespace

bool EncodeRgbPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb,
                  std::vector<uint8_t>* png) {
  // Checked before the output is cleared, so a refused size leaves it as it was. A 4 x 2 picture
  // must bring exactly 24 bytes.
  if (width == 0 || height == 0 || rgb.size() != size_t{width} * height * 3) return false;
  png->clear();
  // The last argument is the stride: rows follow each other without padding. A zero result means
  // encoding failed, and becomes false.
  return stbi_write_png_to_func(Append, png, int(width), int(height), 3, rgb.data(),
                                int(width) * 3) != 0;
}

}  // namespace platform
