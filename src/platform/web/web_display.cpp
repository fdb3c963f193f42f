// SPDX-License-Identifier: MIT
#include "platform/web/web_display.h"

#include <algorithm>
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
  if (open_) Draw(0, kFrameHeight);
}

void WebDisplay::EndDrawRows(int first, int count) {
  if (!open_) return;
  // After any end-draw the canvas shows the buffer: only the rows written since can differ.
  if (!drawn_) return Draw(0, kFrameHeight);
  first = std::clamp(first, 0, kFrameHeight);
  Draw(first, std::clamp(count, 0, kFrameHeight - first));
}

void WebDisplay::Draw(int from, int rows) {
  auto same = [this](int y) {
    const size_t at = size_t(y) * kRowPixels;
    return drawn_ && SameRow(&pixels_[at], &drawnPixels_[at]);
  };
  const int end = from + rows;
  int first = from;
  while (first < end && same(first)) ++first;
  if (first == end) return;  // the canvas shows this already
  int last = end - 1;
  while (last > first && same(last)) --last;

  // Within the band only the groups of eight pixels that changed are widened again, and only
  // the columns they span are put into the canvas.
  constexpr size_t kGroup = 8;
  static_assert(kRowPixels % kGroup == 0);
  size_t left = kRowPixels, right = 0;
  for (int y = first; y <= last; ++y) {
    const size_t row = size_t(y) * kRowPixels;
    for (size_t x = 0; x < kRowPixels; x += kGroup) {
      const size_t at = row + x;
      uint64_t now[2], shown[2];
      std::memcpy(now, &pixels_[at], sizeof now);
      std::memcpy(shown, &drawnPixels_[at], sizeof shown);
      if (drawn_ && now[0] == shown[0] && now[1] == shown[1]) continue;
      std::memcpy(&drawnPixels_[at], now, sizeof now);
      left = std::min(left, x);
      right = std::max(right, x + kGroup);
      uint8_t* out = &rgba_[at * 4];
      for (size_t i = 0; i < kGroup; ++i, out += 4) {
        const uint32_t p = pixels_[at + i];
        out[0] = Widen(p >> 11, 5);
        out[1] = Widen((p >> 5) & 0x3F, 6);
        out[2] = Widen(p & 0x1F, 5);
        out[3] = 255;
      }
    }
  }
  const int count = last - first + 1;
  drawn_ = true;
  rowsDrawn_ += uint64_t(count);
  page::DrawRect(rgba_.data(), int(left), first, int(right - left), count);
}

}  // namespace platform::web
