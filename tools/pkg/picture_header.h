// SPDX-License-Identifier: MIT
#pragma once
// A picture's size as its header gives it, read by libpng and libjpeg without decoding the
// picture; kept apart from the check so that a build without those libraries can read headers
// its own way.
#include <cstdint>
#include <string>
#include <vector>

namespace pkg {

struct PictureHeader {
  bool ok = false;
  uint32_t width = 0;
  uint32_t height = 0;
  std::string problem;  // when not ok: "is not a readable PNG (...)", "is a damaged JPEG (...)"
};

PictureHeader ReadPngHeader(const std::vector<uint8_t>& bytes);
PictureHeader ReadJpegHeader(const std::vector<uint8_t>& bytes);

}  // namespace pkg
