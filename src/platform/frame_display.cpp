// SPDX-License-Identifier: MIT
#include "platform/frame_display.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kRowBytes = kFrameWidth * 2;

// Whether two rows hold the same pixels, eight bytes at a time: emscripten's memcmp goes byte
// by byte, and every end-draw compares the whole frame.
bool SameRow(const uint16_t* a, const uint16_t* b) {
  static_assert(kRowBytes % 8 == 0);
  for (size_t at = 0; at < kRowBytes; at += 8) {
    uint64_t x, y;
    std::memcpy(&x, reinterpret_cast<const uint8_t*>(a) + at, 8);
    std::memcpy(&y, reinterpret_cast<const uint8_t*>(b) + at, 8);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

DisplayProperties FrameDisplay::Properties() const {
  DisplayProperties properties;
  properties.width = kFrameWidth;
  properties.height = kFrameHeight;
  properties.xPitch = 2;
  properties.yPitch = static_cast<int32_t>(kRowBytes);
  properties.bitsPerPixel = 16;
  properties.formatFlags = kFormat565;
  return properties;
}

FrameDisplay::Rows FrameDisplay::ChangedRows(Rows within) const {
  if (!anyShown_) return {0, kFrameHeight};
  auto same = [this](int y) {
    const size_t at = static_cast<size_t>(y) * kFrameWidth;
    return SameRow(&frame_[at], &shown_[at]);
  };
  const int end = within.first + within.count;
  int first = within.first;
  while (first < end && same(first)) ++first;
  if (first == end) return {first, 0};
  int last = end - 1;
  while (last > first && same(last)) --last;
  return {first, last - first + 1};
}

void FrameDisplay::EndDraw() {
  if (!open_) return;
  const Rows rows = ChangedRows();
  // Nothing changed: the screen shows this already, if it showed anything.
  inSync_ = rows.count == 0 ? anyShown_ : ShowRows(rows);
}

void FrameDisplay::EndDrawRows(int first, int count) {
  if (!open_) return;
  if (!inSync_) return EndDraw();
  first = std::clamp(first, 0, kFrameHeight);
  const Rows rows = ChangedRows({first, std::clamp(count, 0, kFrameHeight - first)});
  if (rows.count != 0) inSync_ = ShowRows(rows);
}

void FrameDisplay::MarkShown(Rows rows) {
  const size_t at = static_cast<size_t>(rows.first) * kFrameWidth;
  std::copy_n(&frame_[at], static_cast<size_t>(rows.count) * kFrameWidth, &shown_[at]);
  anyShown_ = true;
}

}  // namespace platform
