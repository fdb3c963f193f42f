// SPDX-License-Identifier: MIT
#include "render/back_buffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/display.h"
#include "render/render_context.h"

namespace render {

uint16_t BackBuffer[kFramePixels];
uint8_t DirtyMap[kFramePixels];

namespace {

constexpr uint32_t kGroup = 8;
constexpr uint64_t kAllMarked = 0x0101010101010101;  // as the sprites and start-up mark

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
  const Walk walk = DisplayWalk();
  for (uint32_t y = 0; y < walk.height; ++y) {
    uint16_t* row = display + std::ptrdiff_t(y) * walk.yStep;
    const uint16_t* frame = BackBuffer + size_t{y} * kFrameWidth;
    for (uint32_t x = 0; x < walk.width; ++x) row[std::ptrdiff_t(x) * walk.xStep] = frame[x];
  }
  platform::GetDisplay().EndDraw();
  return 0;
}

void PresentChanges() {
  uint16_t* display = platform::GetDisplay().BeginDraw();
  if (display == nullptr) return;  // the marks stay for the next present that gets the display
  const Walk walk = DisplayWalk();
  for (uint32_t y = 0; y < walk.height; ++y) {
    uint16_t* row = display + std::ptrdiff_t(y) * walk.yStep;
    const size_t start = size_t{y} * kFrameWidth;
    uint8_t* marks = DirtyMap + start;
    const uint16_t* frame = BackBuffer + start;
    uint32_t x = 0;
    // The marks are read eight at a time: a group with none costs one test, and a group with
    // all eight is copied without a test each. Mixed groups go pixel by pixel.
    for (; x + kGroup <= walk.width; x += kGroup) {
      uint64_t group;
      std::memcpy(&group, marks + x, kGroup);
      if (group == 0) continue;
      if (group == kAllMarked) {
        for (uint32_t i = x; i < x + kGroup; ++i) row[std::ptrdiff_t(i) * walk.xStep] = frame[i];
        std::memset(marks + x, 0, kGroup);
        continue;
      }
      for (uint32_t i = x; i < x + kGroup; ++i) {
        if (marks[i] == 0) continue;
        marks[i] = 0;
        row[std::ptrdiff_t(i) * walk.xStep] = frame[i];
      }
    }
    for (; x < walk.width; ++x) {
      if (marks[x] == 0) continue;
      marks[x] = 0;
      row[std::ptrdiff_t(x) * walk.xStep] = frame[x];
    }
  }
  platform::GetDisplay().EndDraw();
}

}  // namespace render
