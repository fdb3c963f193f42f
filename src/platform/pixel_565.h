// SPDX-License-Identifier: MIT
#pragma once
// The frame's 16-bit pixels and 8-bit colour, one way for every backend and every picture:
// a colour packed into the display's format, and a pixel widened back to 8 bits a channel.
#include <cstdint>

namespace platform {

struct Rgb8 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// A channel of `bits` bits (5 or 6) widened to 8, its top bits repeated below so that full
// stays full and each level lands where the renderer's own packing would put it back.
constexpr uint8_t WidenChannel(uint32_t value, int bits) {
  return static_cast<uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

constexpr Rgb8 Widen565(uint32_t pixel) {
  return {WidenChannel((pixel >> 11) & 0x1F, 5), WidenChannel((pixel >> 5) & 0x3F, 6),
          WidenChannel(pixel & 0x1F, 5)};
}

constexpr Rgb8 Widen555(uint32_t pixel) {
  return {WidenChannel((pixel >> 10) & 0x1F, 5), WidenChannel((pixel >> 5) & 0x1F, 5),
          WidenChannel(pixel & 0x1F, 5)};
}

// An 8-bit colour in the display's 5-6-5 or 5-5-5 format, each channel cut to its top bits.
constexpr uint16_t Pack(uint32_t red, uint32_t green, uint32_t blue, bool is565) {
  if (is565) {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
  }
  return static_cast<uint16_t>(((red & 0xF8) << 7) | ((green & 0xF8) << 2) | (blue >> 3));
}

}  // namespace platform
