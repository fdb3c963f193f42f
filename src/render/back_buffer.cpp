// SPDX-License-Identifier: MIT
#include "render/back_buffer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/display.h"
#include "render/focus_outline.h"
#include "render/render_context.h"

namespace render {

uint16_t BackBuffer[kFramePixels];
uint8_t DirtyMap[kFramePixels];

namespace {

static_assert(std::endian::native == std::endian::little,
              "the change map is read a machine word at a time, first pixel in the low byte");

constexpr uint64_t kLowBits = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;
constexpr uint32_t kWord = sizeof(uint64_t);

uint64_t LoadMarks(const uint8_t* marks) {
  uint64_t word;
  std::memcpy(&word, marks, kWord);
  return word;
}

// The first column from x on whose mark is set, or end. Rows are mostly unmarked or marked in
// long runs (the sprites' rectangles), so whole words are skipped eight, then four at a time.
[[gnu::always_inline]] inline uint32_t NextMarked(const uint8_t* marks, uint32_t x,
                                                  uint32_t end) {
  for (; x + 8 * kWord <= end; x += 8 * kWord) {
    const uint8_t* m = marks + x;
    if ((LoadMarks(m) | LoadMarks(m + kWord) | LoadMarks(m + 2 * kWord) |
         LoadMarks(m + 3 * kWord) | LoadMarks(m + 4 * kWord) | LoadMarks(m + 5 * kWord) |
         LoadMarks(m + 6 * kWord) | LoadMarks(m + 7 * kWord)) != 0) {
      break;
    }
  }
  if (x + 4 * kWord <= end) {
    const uint8_t* m = marks + x;
    if ((LoadMarks(m) | LoadMarks(m + kWord) | LoadMarks(m + 2 * kWord) |
         LoadMarks(m + 3 * kWord)) == 0) {
      x += 4 * kWord;
    }
  }
  for (; x + kWord <= end; x += kWord) {
    const uint64_t word = LoadMarks(marks + x);
    if (word != 0) return x + static_cast<uint32_t>(std::countr_zero(word)) / 8;
  }
  while (x < end && marks[x] == 0) ++x;
  return x;
}

// A word's zero bytes with their high bit set by the borrow trick; the lowest one flagged is
// exact, which is the one the walk wants.
uint64_t ZeroBytes(uint64_t word) { return (word - kLowBits) & ~word & kHighBits; }

// The first column from x on whose mark is clear, or end.
uint32_t NextUnmarked(const uint8_t* marks, uint32_t x, uint32_t end) {
  for (; x + kWord <= end; x += kWord) {
    const uint64_t zeros = ZeroBytes(LoadMarks(marks + x));
    if (zeros != 0) return x + static_cast<uint32_t>(std::countr_zero(zeros)) / 8;
  }
  while (x < end && marks[x] != 0) ++x;
  return x;
}

// The walk covers the display's reported size, but never more than the frame holds: a display
// of another size is refused at start-up, and this keeps the frame's bounds even so.
struct Walk {
  uint32_t width;
  uint32_t height;
  std::ptrdiff_t xStep;  // in 16-bit units, sign kept
  std::ptrdiff_t yStep;
};

Walk DisplayWalk() {
  const platform::DisplayProperties& p = keptDisplayProperties;
  return Walk{std::min<uint32_t>(p.width, kFrameWidth), std::min<uint32_t>(p.height, kFrameHeight),
              p.xPitch >> 1, p.yPitch >> 1};
}

}  // namespace

int PresentFrame() {
  uint16_t* display = platform::GetDisplay().BeginDraw();
  if (display == nullptr) return 2;
  LayFocusOutline();
  const Walk walk = DisplayWalk();
  for (uint32_t y = 0; y < walk.height; ++y) {
    uint16_t* row = display + std::ptrdiff_t(y) * walk.yStep;
    const uint16_t* frame = BackBuffer + size_t{y} * kFrameWidth;
    for (uint32_t x = 0; x < walk.width; ++x) row[std::ptrdiff_t(x) * walk.xStep] = frame[x];
  }
  LiftFocusOutline();
  platform::GetDisplay().EndDraw();
  return 0;
}

void PresentChanges() {
  uint16_t* display = platform::GetDisplay().BeginDraw();
  if (display == nullptr) return;  // the marks stay for the next present that gets the display
  LayFocusOutline();
  const Walk walk = DisplayWalk();
  uint32_t firstDrawn = walk.height, lastDrawn = 0;
  for (uint32_t y = 0; y < walk.height; ++y) {
    uint16_t* row = display + std::ptrdiff_t(y) * walk.yStep;
    const size_t start = size_t{y} * kFrameWidth;
    uint8_t* marks = DirtyMap + start;
    const uint16_t* frame = BackBuffer + start;
    const uint32_t first = NextMarked(marks, 0, walk.width);
    if (first == walk.width) continue;
    firstDrawn = std::min(firstDrawn, y);
    lastDrawn = y;
    uint32_t last = first;
    for (uint32_t x = first; x < walk.width; x = NextMarked(marks, last, walk.width)) {
      last = NextUnmarked(marks, x, walk.width);
      // A run lies in one row of display memory as it lies in the frame when pixels are
      // adjacent there; other layouts (rotated, padded pixels) take it pixel by pixel.
      if (walk.xStep == 1) {
        std::memcpy(row + x, frame + x, (last - x) * sizeof(uint16_t));
      } else {
        for (uint32_t i = x; i < last; ++i) row[std::ptrdiff_t(i) * walk.xStep] = frame[i];
      }
    }
    // Between the first run and the end of the last, every mark was set or is clear already.
    std::memset(marks + first, 0, last - first);
  }
  LiftFocusOutline();
  // Only the rows with marks can have changed: on a still screen none, on most others a band.
  if (firstDrawn > lastDrawn) {
    platform::GetDisplay().EndDrawRows(0, 0);
  } else {
    platform::GetDisplay().EndDrawRows(int(firstDrawn), int(lastDrawn - firstDrawn + 1));
  }
}

}  // namespace render
