// SPDX-License-Identifier: MIT
// The headless run's pictures in the browser, through stb_image_write (no libpng here).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/rgb_png.h"

namespace platform {

bool WriteRgbPng(const std::string& path, uint32_t width, uint32_t height,
                 const std::vector<uint8_t>& rgb) {
  if (width == 0 || height == 0 || rgb.size() != size_t{width} * height * 3) return false;
  return stbi_write_png(path.c_str(), int(width), int(height), 3, rgb.data(), int(width) * 3) != 0;
}

}  // namespace platform
