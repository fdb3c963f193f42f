// SPDX-License-Identifier: MIT
// Built with -ffp-contract=off: the dithering must round every product before it is added,
// or a fused multiply-add would move some pixels to the neighbouring level.
#include <algorithm>
#include <cmath>

#include "platform/make_or_null.h"
#include "platform/pixel_565.h"
#include "platform/std_compat.h"
#include "render/decoded_image.h"

namespace render {
namespace {

// The single-precision number nearest to 1/17; levels are the multiples of 17.
const float kLevelReciprocal = platform::BitCast<float>(0x3D70F0F1u);
constexpr float kAhead = 0.4375f;        // 7/16
constexpr float kBelowBehind = 0.1875f;  // 3/16
constexpr float kBelow = 0.3125f;        // 5/16
constexpr float kBelowAhead = 0.0625f;   // 1/16

}  // namespace

uint16_t* DecodedImage::DisplayPixels() {
  if (pixels24 == nullptr) return pixels16.get();
  const uint32_t w = width;
  const size_t count = size_t{w} * height;
  auto out = platform::MakeOrNull<uint16_t[]>(count);
  if (out == nullptr) return nullptr;
  // Without room for the error rows the picture is converted undithered.
  std::unique_ptr<float[]> errors;
  if (dither != 0) errors = platform::MakeOrNull<float[]>(size_t{w} * 6);
  const bool layout565 = is565 != 0;
  if (errors == nullptr) {
    // Undithered, each pixel stands alone, so the rows need no serpentine walk.
    const uint8_t* in = pixels24.get();
    for (size_t i = 0; i < count; ++i, in += 3) out[i] = platform::Pack(in[2], in[1], in[0], layout565);
    return Adopt(std::move(out));
  }
  std::fill_n(errors.get(), size_t{w} * 6, 0.0f);
  float* current = errors.get();
  float* next = errors.get() + size_t{w} * 3;

  for (uint32_t y = 0; y < height; ++y) {
    const int d = (y % 2 == 0) ? 1 : -1;  // serpentine: odd rows run right to left
    std::fill(next, next + size_t{w} * 3, 0.0f);
    for (uint32_t i = 0; i < w; ++i) {
      const uint32_t x = d > 0 ? i : w - 1 - i;
      const uint8_t* in = pixels24.get() + (size_t{y} * w + x) * 3;
      uint32_t level[3];
      for (uint32_t ch = 0; ch < 3; ++ch) {
        const size_t at = size_t{x} * 3 + ch;
        const float t = static_cast<float>(in[ch]) + current[at];
        const float scaled = t * kLevelReciprocal;
        const double k = std::floor(static_cast<double>(scaled) + 0.5);
        float q = static_cast<float>(k) / kLevelReciprocal;
        q = std::clamp(q, 0.0f, 255.0f);
        level[ch] = static_cast<uint32_t>(q + 0.5f);
        const float err = t - q;
        next[at] += err * kBelow;
        const int64_t ahead = int64_t{x} + d;
        const int64_t behind = int64_t{x} - d;
        if (ahead >= 0 && ahead < int64_t{w}) {
          current[size_t(ahead) * 3 + ch] += err * kAhead;
          next[size_t(ahead) * 3 + ch] += err * kBelowAhead;
        }
        if (behind >= 0 && behind < int64_t{w}) next[size_t(behind) * 3 + ch] += err * kBelowBehind;
      }
      out[size_t{y} * w + x] = platform::Pack(level[2], level[1], level[0], layout565);
    }
    std::swap(current, next);
  }
  // Freed before the 24-bit pixels: the heap that the state lines report depends on the order.
  errors.reset();
  return Adopt(std::move(out));
}

uint16_t* DecodedImage::Adopt(std::unique_ptr<uint16_t[]> converted) {
  bitsPerPixel = 16;
  pixels24.reset();
  pixels16 = std::move(converted);
  return pixels16.get();
}

}  // namespace render
