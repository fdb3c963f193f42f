// SPDX-License-Identifier: MIT
// A picture's size as its header gives it, where neither libpng nor libjpeg is at hand (the
// Windows build): a PNG's from its IHDR chunk, a JPEG's through stb_image, which the game's own
// decoder links there.
#include <stb/stb_image.h>

#include "pkg/picture_header.h"

namespace pkg {
namespace {

uint32_t BigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

PictureHeader ReadPngHeader(const std::vector<uint8_t>& bytes) {
  // The signature, then IHDR first, 13 bytes long, with sides that are neither 0 nor past 2^31.
  const uint8_t* b = bytes.data();
  if (bytes.size() < 33 || BigEndian(b + 8) != 13 || std::string(b + 12, b + 16) != "IHDR") {
    return {false, 0, 0, "is not a readable PNG (it does not begin with its IHDR chunk)"};
  }
  const uint32_t width = BigEndian(b + 16);
  const uint32_t height = BigEndian(b + 20);
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
    return {false, 0, 0, "is not a readable PNG (its IHDR chunk gives an impossible size)"};
  }
  return {true, width, height, {}};
}

PictureHeader ReadJpegHeader(const std::vector<uint8_t>& bytes) {
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                             &channels)) {
    return {false, 0, 0, "is a damaged JPEG (its header cannot be read)"};
  }
  return {true, static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
}

}  // namespace pkg
