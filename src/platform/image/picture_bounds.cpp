// SPDX-License-Identifier: MIT
// What a picture may cost the decoder. A hostile picture can ask for far more work than its
// bytes suggest (a huge size in a small file, a thousand scans, gigabytes of chunks that decode
// to nothing); each is bounded by the size of the bitmap the game asked for, so that start-up
// with any package stays quick and every decoder refuses the same pictures.
#include <algorithm>
#include <string>

#include "platform/image/picture_bounds.h"

namespace platform {
namespace {

// Four times each side, and for the small pictures no fewer pixels than the game's screen has.
// With these, decoding a whole package of pictures at their bounds takes well under a second.
constexpr uint64_t kPixelMargin = 16;
constexpr uint64_t kFewestPixels = 240 * 320;
// Four bytes a pixel (a PNG's rows of colour and alpha stored as they are), and a quarter of a
// megabyte of other chunks and markers (text, colour profiles).
constexpr uint64_t kBytesPerPixel = 4;
constexpr uint64_t kOtherBytes = 256u << 10;
// A progressive JPEG of the most pixels may have this many scans (libjpeg writes 10 at most).
constexpr uint64_t kScans = 16;

std::string Shown(const PictureBounds& bounds) {
  return "a picture shown at " + std::to_string(bounds.width) + " x " +
         std::to_string(bounds.height);
}

std::string SizeText(uint64_t width, uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

std::string DecodeRefusal;

}  // namespace

PictureBounds BoundsFor(uint32_t width, uint32_t height) {
  PictureBounds bounds;
  bounds.width = width;
  bounds.height = height;
  bounds.pixels = std::max(kPixelMargin * width * height, kFewestPixels);
  bounds.bytes = bounds.pixels * kBytesPerPixel + kOtherBytes;
  bounds.scanPixels = bounds.pixels * kScans;
  return bounds;
}

std::string PixelsProblem(const PictureBounds& bounds, uint64_t width, uint64_t height) {
  if (width * height <= bounds.pixels) return {};
  return "is " + SizeText(width, height) + ", more than the " + std::to_string(bounds.pixels) +
         " pixels the game reads for " + Shown(bounds);
}

std::string ScansProblem(const PictureBounds& bounds, uint64_t scans, uint64_t width,
                         uint64_t height) {
  const uint64_t pixels = std::max<uint64_t>(width * height, 1);
  if (scans * pixels <= bounds.scanPixels) return {};
  return "has more than " + std::to_string(bounds.scanPixels / pixels) + " scans of its " +
         SizeText(width, height) + " pixels, more work than the game gives " + Shown(bounds);
}

std::string BytesProblem(const PictureBounds& bounds, uint64_t bytes) {
  if (bytes <= bounds.bytes) return {};
  return "holds more than the " + std::to_string(bounds.bytes) + " bytes the game reads for " +
         Shown(bounds);
}

const std::string& LastDecodeRefusal() { return DecodeRefusal; }

void SetDecodeRefusal(std::string reason) {
  // The first bound that refuses a picture is the reason; what fails after it follows from it.
  // An empty reason starts a new picture.
  if (reason.empty() || DecodeRefusal.empty()) DecodeRefusal = std::move(reason);
}

}  // namespace platform
