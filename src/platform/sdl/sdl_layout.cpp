// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

// Lays the frame out in an output and maps window points back onto it. LetterboxRect is the base
// of both, so drawing and pointing agree: a 500 x 700 output gives 480 x 640 at (10, 30). Points
// are first scaled from window units to output pixels, then taken relative to that rectangle.
FrameRect LetterboxRect(int outputWidth, int outputHeight) {
  const int scale = std::min(outputWidth / kFrameWidth, outputHeight / kFrameHeight);
  int w = kFrameWidth * scale, h = kFrameHeight * scale;
  if (scale < 1) {
    // Compares the two shapes by cross-multiplying, in 64 bits against overflow. For 200 x 300,
    // 64000 is at most 72000, so the width is the limit and the frame becomes 200 x 266.
    if (int64_t{outputWidth} * kFrameHeight <= int64_t{outputHeight} * kFrameWidth) {
      w = outputWidth;
      h = outputWidth * kFrameHeight / kFrameWidth;
    } else {
      h = outputHeight;
      w = outputHeight * kFrameWidth / kFrameHeight;
    }
  }
  w = std::max(w, 0);
  h = std::max(h, 0);
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

namespace {

// The frame column and row under a window point, unbounded; false for a window or an output
// of no size.
bool FrameCoordinates(double x, double y, int windowWidth, int windowHeight, int outputWidth,
                      int outputHeight, double* fx, double* fy) {
  const FrameRect rect = LetterboxRect(outputWidth, outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0 || rect.w <= 0 || rect.h <= 0) return false;
  // With a 250 x 350 window and a 500 x 700 output, x = 100 becomes pixel 200 and then column (200
  // - 10) * 240 / 480 = 95. Rounding down, not towards zero, keeps points just left of the frame
  // negative.
  const double px = x * outputWidth / windowWidth;
  const double py = y * outputHeight / windowHeight;
  *fx = std::floor((px - rect.x) * kFrameWidth / rect.w);
  *fy = std::floor((py - rect.y) * kFrameHeight / rect.h);
  return true;
}

// An unsigned result cannot hold a negative column, so that side has its own value. For size 240,
// column 250 becomes 240.
uint16_t BeyondEdge(double coordinate, int size) {
  if (coordinate < 0) return kBeforeFrame;
  return static_cast<uint16_t>(std::min(coordinate, static_cast<double>(size)));
}

}  // namespace

FramePoint WindowToFrame(double x, double y, int windowWidth, int windowHeight, int outputWidth,
                         int outputHeight) {
  double fx = 0, fy = 0;
  if (!FrameCoordinates(x, y, windowWidth, windowHeight, outputWidth, outputHeight, &fx, &fy)) {
    return {};
  }
  return {static_cast<uint16_t>(std::clamp(fx, 0.0, double{kFrameWidth - 1})),
          static_cast<uint16_t>(std::clamp(fy, 0.0, double{kFrameHeight - 1}))};
}

FramePoint WindowToPen(double x, double y, int windowWidth, int windowHeight, int outputWidth,
                       int outputHeight) {
  double fx = 0, fy = 0;
  if (!FrameCoordinates(x, y, windowWidth, windowHeight, outputWidth, outputHeight, &fx, &fy)) {
    return {};
  }
  return {BeyondEdge(fx, kFrameWidth), BeyondEdge(fy, kFrameHeight)};
}

bool OnFrame(double x, double y, int windowWidth, int windowHeight, int outputWidth,
             int outputHeight) {
  const FrameRect rect = LetterboxRect(outputWidth, outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0 || rect.w <= 0 || rect.h <= 0) return false;
  const double px = x * outputWidth / windowWidth;
  const double py = y * outputHeight / windowHeight;
  // The far edges are excluded: with x 10 and width 480, pixel 490 is already on the bar.
  return px >= rect.x && px < rect.x + rect.w && py >= rect.y && py < rect.y + rect.h;
}

ShownSizes ShownPart(int windowWidth, int windowHeight, int outputWidth, int outputHeight,
                     int shownWidth, int shownHeight) {
  ShownSizes sizes;
  if (windowWidth <= 0 || windowHeight <= 0) return sizes;
  // The output shrinks in the same proportion: a window of 1920 with an output of 3840, shown at
  // 1280, counts as 1280 and 2560.
  sizes.windowWidth = std::clamp(shownWidth, 0, windowWidth);
  sizes.windowHeight = std::clamp(shownHeight, 0, windowHeight);
  sizes.outputWidth = outputWidth * sizes.windowWidth / windowWidth;
  sizes.outputHeight = outputHeight * sizes.windowHeight / windowHeight;
  return sizes;
}

int FittingScale(int wanted, int spaceWidth, int spaceHeight) {
  const int fits = std::min(spaceWidth / kFrameWidth, spaceHeight / kFrameHeight);
  // Gives 1 even where nothing fits, so the scale is never zero.
  return std::max(1, std::min(wanted, fits));
}

// With nothing asked and 1920 x 1080 usable, 1904 / 240 is 7 and 1032 / 320 is 3, so the window
// opens at 3.
int StartingScale(int asked, int usableWidth, int usableHeight) {
  return FittingScale(asked > 0 ? asked : kLargestStartingScale, usableWidth - kDecorationWidth,
                      usableHeight - kDecorationHeight);
}

}  // namespace platform::sdl
