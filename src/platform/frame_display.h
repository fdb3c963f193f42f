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
  // Shows the rows that differ from what the screen shows.
  void EndDraw() override;
  // After an end-draw that showed all it found changed, only the rows written since can differ.
  void EndDrawRows(int first, int count) override;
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
  // The rows from the first to the last within these that differ from what is shown (none when
  // the screen shows them); all of them while nothing is shown.
  Rows ChangedRows(Rows within = {0, kFrameHeight}) const;
  // Shows these rows, which differ from what the screen shows, and notes them shown; false when
  // they could not all be shown. A display that shows the whole frame at every end-draw
  // overrides EndDraw instead.
  virtual bool ShowRows(Rows rows) {
    static_cast<void>(rows);
    return false;
  }
  // These rows are shown now as the frame holds them.
  void MarkShown(Rows rows);
  // The screen holds nothing of the frame: the next band is all of it.
  void ForgetShown() {
    anyShown_ = false;
    inSync_ = false;
  }
  bool AnyShown() const { return anyShown_; }
  // What the screen shows, for a backend that notes it a part of a row at a time.
  uint16_t* ShownPixels() { return shown_.data(); }
  // The backend noted in ShownPixels all it showed.
  void ShownInPlace() { anyShown_ = true; }

 private:
  bool open_ = false;
  bool suspended_ = false;
  bool anyShown_ = false;  // shown_ holds what the screen shows
  bool inSync_ = false;    // the last end-draw showed every row it found changed
  std::array<uint16_t, kFramePixels> frame_{};
  std::array<uint16_t, kFramePixels> shown_{};
};

}  // namespace platform
