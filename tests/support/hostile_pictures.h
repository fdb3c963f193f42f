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

// A black RGB PNG with a text chunk of `chunk` bytes before its image data.
std::vector<uint8_t> PngWithLargeChunk(uint32_t width, uint32_t height, size_t chunk);

// A black RGB PNG whose compressed stream begins with `blocks` empty stored blocks, five bytes
// each that inflate to nothing.
std::vector<uint8_t> PngWithEmptyStoredBlocks(uint32_t width, uint32_t height, size_t blocks);

// A black PNG of any size, its rows compressed one at a time (an 8192 x 8192 one is 200 KB),
// 8 bits to a channel or 16.
std::vector<uint8_t> BlackPng(uint32_t width, uint32_t height, int depth = 8);

// A grey progressive JPEG of exactly `scans` scans (from 1 to 2080), each valid: the DC
// coefficients, then one AC coefficient of one component a scan, bit by bit.
std::vector<uint8_t> ProgressiveJpeg(uint32_t width, uint32_t height, int scans);

// A grey progressive JPEG with `scans` empty scans (headers without data) before its end.
std::vector<uint8_t> JpegWithEmptyScans(uint32_t width, uint32_t height, int scans);

}  // namespace korvane_test
