// SPDX-License-Identifier: MIT
#pragma once
// A colour as display memory holds it, from 8-bit red, green and blue: 5-6-5, or 5-5-5.
#include <cstdint>

namespace korvane_test {

constexpr uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xFF) >> 3));
}

constexpr uint16_t Pack555(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | ((b & 0xFF) >> 3));
}

}  // namespace korvane_test
