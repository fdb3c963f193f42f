// SPDX-License-Identifier: MIT
#include "platform/web/web_display.h"

#include <emscripten.h>

#include <cstring>

namespace platform::web {
namespace {

constexpr size_t kRowPixels = kFrameWidth;

// Passes a view of the program's memory, not a copy. The 240 is kFrameWidth written out, as the
// script text cannot see the C++ constant; change both together.
EM_JS(void, DrawRows, (const uint8_t* rgba, int first, int count), {
  Module.page.drawRows(HEAPU8.subarray(rgba, rgba + count * 240 * 4), first, count);
});

// Widens a channel to 8 bits, its top bits repeated into the low ones so white stays 255,
// as the headless pictures are made.
uint8_t Widen(uint32_t value, int bits) {
  // For 5 bits, 16 gives 128 | 4 = 132 and 31 gives 248 | 7 = 255. Fewer than 4 bits would make
  // the second shift negative.
  return static_cast<uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

}  // namespace

bool WebDisplay::Open() {
  open_ = true;
  // With nothing counted as drawn, the first EndDraw sends all 320 rows, even if the pixels have
  // not changed.
  drawn_ = false;
  return true;
}

DisplayProperties WebDisplay::Properties() const {
  DisplayProperties properties;
  properties.width = kFrameWidth;
  properties.height = kFrameHeight;
  // Pitches are in bytes: 2 to the next pixel, 480 to the next row.
  properties.xPitch = 2;
  properties.yPitch = kFrameWidth * 2;
  properties.bitsPerPixel = 16;
  properties.formatFlags = kFormat565;
  return properties;
}

uint16_t* WebDisplay::BeginDraw() { return open_ && !suspended_ ? pixels_.data() : nullptr; }

void WebDisplay::EndDraw() {
  if (!open_) return;
  auto same = [this](int y) {
    const size_t at = size_t(y) * kRowPixels;
    return drawn_ && std::memcmp(&pixels_[at], &drawnPixels_[at], kRowPixels * 2) == 0;
  };
  int first = 0;
  while (first < kFrameHeight && same(first)) ++first;
  if (first == kFrameHeight) return;  // the canvas shows this already
  // One band is sent: if only rows 10 and 200 changed, rows 10 to 200 go out, 191 in all.
  int last = kFrameHeight - 1;
  while (last > first && same(last)) --last;
  const int count = last - first + 1;

  rgba_.resize(size_t(count) * kRowPixels * 4);
  uint8_t* out = rgba_.data();
  for (size_t i = size_t(first) * kRowPixels; i < size_t(last + 1) * kRowPixels; ++i, out += 4) {
    const uint32_t p = pixels_[i];
    out[0] = Widen(p >> 11, 5);
    out[1] = Widen((p >> 5) & 0x3F, 6);
    out[2] = Widen(p & 0x1F, 5);
    out[3] = 255;
  }
  // Rows outside the band already match, so copying the band makes drawnPixels_ equal to the whole
  // buffer again.
  std::memcpy(&drawnPixels_[size_t(first) * kRowPixels], &pixels_[size_t(first) * kRowPixels],
              size_t(count) * kRowPixels * 2);
  drawn_ = true;
  rowsDrawn_ += uint64_t(count);
  DrawRows(rgba_.data(), first, count);
}

}  // namespace platform::web
