// SPDX-License-Identifier: MIT
#pragma once
// Pictures made to waste a decoder's time: each decodes to nothing more than a plain picture,
// but only after far more work than its size suggests.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane_test {

// A black RGB PNG whose one compressed stream goes on for `trailing` bytes of stored data
// after the last row, inside its IDAT chunk.
std::vector<uint8_t> PngWithTrailingData(uint32_t width, uint32_t height, size_t trailing);

// A grey progressive JPEG with `scans` empty scans (headers without data) before its end.
std::vector<uint8_t> JpegWithEmptyScans(uint32_t width, uint32_t height, int scans);

}  // namespace korvane_test
