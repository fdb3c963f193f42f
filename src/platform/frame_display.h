// SPDX-License-Identifier: MIT
#pragma once
// What every display with a real screen shares: the persistent 240 x 320 5-6-5 frame the game
// draws into, its fixed properties, the open and suspended flags, and the band of rows that
// differ from what the screen shows, so that an end-draw sends only those. A backend keeps
// only how rows are shown (a texture, a canvas, a bitmap). Pixels are widened for the screen
// with Widen565 (pixel_565.h).
#include <array>
#include <cstdint>

#include "platform/display.h"

namespace platform {

class FrameDisplay : public Display {
 public:
  DisplayProperties Properties() const final;
  // The frame, while the display is open and not suspended.
  uint16_t* BeginDraw() override { return open_ && !suspended_ ? frame_.data() : nullptr; }
  void Suspend() final { suspended_ = true; }
  void Resume() final { suspended_ = false; }

  bool IsOpen() const { return open_; }
  bool IsSuspended() const { return suspended_; }
  const uint16_t* Pixels() const { return frame_.data(); }

 protected:
  static constexpr int kFramePixels = kFrameWidth * kFrameHeight;
  struct Rows {
    int first = 0;
    int count = 0;
  };

  void SetOpen(bool open) { open_ = open; }
  uint16_t* Frame() { return frame_.data(); }
  // The rows from the first to the last that differ from what is shown (none when the screen
  // shows the frame); all of them while nothing is shown.
  Rows ChangedRows() const;
  // These rows are shown now as the frame holds them.
  void MarkShown(Rows rows);
  // The screen holds nothing of the frame: the next band is all of it.
  void ForgetShown() { anyShown_ = false; }
  bool AnyShown() const { return anyShown_; }
  // What the screen shows, for a backend that notes it a part of a row at a time.
  uint16_t* ShownPixels() { return shown_.data(); }

 private:
  bool open_ = false;
  bool suspended_ = false;
  bool anyShown_ = false;  // shown_ holds what the screen shows
  std::array<uint16_t, kFramePixels> frame_{};
  std::array<uint16_t, kFramePixels> shown_{};
};

}  // namespace platform
