// SPDX-License-Identifier: MIT
#pragma once
// The bounds every picture decoder keeps: what one picture may cost, and why one is refused.
#include <cstdint>
#include <string>

namespace platform {

// What one picture may cost, from the size of the bitmap asked for. The game's own pictures are
// stored at the size they are shown, so four times each side is a wide margin; beyond these a
// picture is refused, before it is decoded where the header tells.
struct PictureBounds {
  uint32_t width = 0;  // the bitmap asked for
  uint32_t height = 0;
  uint64_t pixels = 0;      // of the stored picture
  uint64_t bytes = 0;       // of its data read, chunks and markers included
  uint64_t scanPixels = 0;  // a progressive JPEG's scans times its pixels
};
PictureBounds BoundsFor(uint32_t width, uint32_t height);

// Why a stored picture of that size is beyond the bounds; empty when it is not.
std::string PixelsProblem(const PictureBounds& bounds, uint64_t width, uint64_t height);
// Why that many scans of a picture of that size are beyond the bounds; empty when not.
std::string ScansProblem(const PictureBounds& bounds, uint64_t scans, uint64_t width,
                         uint64_t height);
// Why data of that many bytes is beyond the bounds; empty when it is not.
std::string BytesProblem(const PictureBounds& bounds, uint64_t bytes);

// Keeps the first reason a bound gives for refusing the picture being decoded, for
// LastDecodeRefusal (image_decoder.h); an empty one starts a new picture.
void SetDecodeRefusal(std::string reason);

}  // namespace platform
