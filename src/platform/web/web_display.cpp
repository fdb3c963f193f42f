// SPDX-License-Identifier: MIT
#include "platform/web/web_display.h"

#include <cstring>

#include "platform/web/page_calls.h"

namespace platform::web {
namespace {

constexpr size_t kRowPixels = kFrameWidth;

// Widens a channel to 8 bits, its top bits repeated into the low ones so white stays 255,
// as the headless pictures are made.
uint8_t Widen(uint32_t value, int bits) {
  return static_cast<uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

// Whether two rows hold the same pixels, eight bytes at a time: the C library's memcmp here
// goes byte by byte, and every end-draw compares the whole frame.
bool SameRow(const uint16_t* a, const uint16_t* b) {
  static_assert(kRowPixels * 2 % 8 == 0);
  for (size_t at = 0; at < kRowPixels * 2; at += 8) {
    uint64_t x, y;
    std::memcpy(&x, reinterpret_cast<const uint8_t*>(a) + at, 8);
    std::memcpy(&y, reinterpret_cast<const uint8_t*>(b) + at, 8);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool WebDisplay::Open() {
  open_ = true;
  drawn_ = false;
  return true;
}

DisplayProperties WebDisplay::Properties() const {
  DisplayProperties properties;
  properties.width = kFrameWidth;
  properties.height = kFrameHeight;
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
    return drawn_ && SameRow(&pixels_[at], &drawnPixels_[at]);
  };
  int first = 0;
  while (first < kFrameHeight && same(first)) ++first;
  if (first == kFrameHeight) return;  // the canvas shows this already
  int last = kFrameHeight - 1;
  while (last > first && same(last)) --last;
  const int count = last - first + 1;

  uint8_t* out = &rgba_[size_t(first) * kRowPixels * 4];
  for (size_t i = size_t(first) * kRowPixels; i < size_t(last + 1) * kRowPixels; ++i, out += 4) {
    const uint32_t p = pixels_[i];
    out[0] = Widen(p >> 11, 5);
    out[1] = Widen((p >> 5) & 0x3F, 6);
    out[2] = Widen(p & 0x1F, 5);
    out[3] = 255;
  }
  std::memcpy(&drawnPixels_[size_t(first) * kRowPixels], &pixels_[size_t(first) * kRowPixels],
              size_t(count) * kRowPixels * 2);
  drawn_ = true;
  rowsDrawn_ += uint64_t(count);
  page::DrawRows(rgba_.data(), first, count);
}

void WebDisplay::EndDrawUntouched() {
  if (open_ && drawn_) return;  // the canvas shows the buffer already
  EndDraw();
}

}  // namespace platform::web
