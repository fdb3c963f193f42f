// SPDX-License-Identifier: MIT
#pragma once
// The display in the browser: our own persistent 240 x 320 5-6-5 buffer, whose changed rows
// are drawn into the page's canvas at the end-draw that changed them. The page scales the
// canvas with nearest pixels.
#include <array>
#include <cstdint>

#include "platform/display.h"

namespace platform::web {

constexpr int kFrameWidth = 240;
constexpr int kFrameHeight = 320;

class WebDisplay : public Display {
 public:
  bool Open() override;
  DisplayProperties Properties() const override;
  uint16_t* BeginDraw() override;
  void EndDraw() override;
  void EndDrawRows(int first, int count) override;
  void Suspend() override { suspended_ = true; }
  void Resume() override { suspended_ = false; }
  void Close() override { open_ = false; }

  bool IsSuspended() const { return suspended_; }
  const uint16_t* Pixels() const { return pixels_.data(); }
  // Rows drawn into the canvas so far, for the tests of what reaches the page.
  uint64_t RowsDrawn() const { return rowsDrawn_; }

 private:
  bool open_ = false;
  bool suspended_ = false;
  // Puts what changed within count rows from first into the canvas.
  void Draw(int first, int count);

  bool drawn_ = false;  // the canvas holds the buffer as it was at the last end-draw
  uint64_t rowsDrawn_ = 0;
  std::array<uint16_t, kFrameWidth * kFrameHeight> pixels_{};
  std::array<uint16_t, kFrameWidth * kFrameHeight> drawnPixels_{};
  // The frame widened for the canvas, which reads it in place; each end-draw rewrites only
  // the changed rows.
  std::array<uint8_t, kFrameWidth * kFrameHeight * 4> rgba_{};
};

}  // namespace platform::web
