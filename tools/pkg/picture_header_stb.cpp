// SPDX-License-Identifier: MIT
// The headers through stb_image, which reads a size without decoding the picture.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>

#include "pkg/picture_header.h"

namespace pkg {
namespace {

PictureHeader Read(const std::vector<uint8_t>& bytes, const char* damaged) {
  int width = 0, height = 0, channels = 0;
  if (bytes.size() > INT_MAX ||
      !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                             &channels)) {
    return {false, 0, 0, std::string(damaged) + " (" + stbi_failure_reason() + ")"};
  }
  return {true, static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
}

}  // namespace

PictureHeader ReadPngHeader(const std::vector<uint8_t>& bytes) {
  return Read(bytes, "is not a readable PNG");
}

PictureHeader ReadJpegHeader(const std::vector<uint8_t>& bytes) {
  return Read(bytes, "is a damaged JPEG");
}

}  // namespace pkg
