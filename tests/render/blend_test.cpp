// SPDX-License-Identifier: MIT
// The blend of a partly transparent pixel, checked against the rule itself for every weight and
// every pair of channel levels in both pixel layouts: each channel widened to 8 bits by shifting,
// c = (b x (255 - k) + s x k) / 255 rounded down, packed again.
#include <gtest/gtest.h>

#include <cstdint>

#include "render/sprite.h"

namespace {

struct Layout {
  bool is565;
  int redShift, greenShift, greenBits;
};

uint16_t Pack(const Layout& l, uint32_t red5, uint32_t green, uint32_t blue5) {
  return static_cast<uint16_t>(red5 << l.redShift | green << l.greenShift | blue5);
}

uint32_t Reference(uint32_t b8, uint32_t s8, uint32_t k) { return (b8 * (255 - k) + s8 * k) / 255; }

TEST(Blend, EveryWeightAndEveryPairOfLevelsFollowsTheRule) {
  for (const Layout l : {Layout{true, 11, 5, 6}, Layout{false, 10, 5, 5}}) {
    const uint32_t greenLevels = 1u << l.greenBits;
    for (uint32_t k = 0; k < 256; ++k) {
      for (uint32_t x = 0; x < greenLevels; ++x) {
        for (uint32_t y = 0; y < greenLevels; ++y) {
          // Red and blue take the 5-bit levels, green its own, so each channel meets every pair.
          const uint16_t frame = Pack(l, x % 32, x, (31 - x % 32));
          const uint16_t sprite = Pack(l, y % 32, y, (31 - y % 32));
          const uint32_t red = Reference((x % 32) << 3, (y % 32) << 3, k);
          const uint32_t green = Reference(x << (8 - l.greenBits), y << (8 - l.greenBits), k);
          const uint32_t blue = Reference((31 - x % 32) << 3, (31 - y % 32) << 3, k);
          const uint16_t expected =
              Pack(l, red >> 3, green >> (8 - l.greenBits), blue >> 3);
          ASSERT_EQ(render::BlendPixel(frame, sprite, k, l.is565), expected)
              << (l.is565 ? "5-6-5" : "5-5-5") << " k " << k << " levels " << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
