// SPDX-License-Identifier: MIT
#pragma once
// The display in the browser: the frame's changed rows are drawn into the page's canvas at the
// end-draw that changed them. The page scales the canvas with nearest pixels.
#include <array>
#include <cstdint>

#include "platform/frame_display.h"

namespace platform::web {

class WebDisplay : public FrameDisplay {
 public:
  bool Open() override;
  void Close() override { SetOpen(false); }

  // Rows drawn into the canvas so far, for the tests of what reaches the page.
  uint64_t RowsDrawn() const { return rowsDrawn_; }

 private:
  bool ShowRows(Rows rows) override;

  uint64_t rowsDrawn_ = 0;
  // The frame widened for the canvas, which reads it in place; each end-draw rewrites only
  // the changed rows.
  std::array<uint8_t, kFramePixels * 4> rgba_{};
};

}  // namespace platform::web
