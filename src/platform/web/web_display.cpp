// SPDX-License-Identifier: MIT
#include "platform/web/web_display.h"

#include "platform/pixel_565.h"
#include "platform/web/page_calls.h"

namespace platform::web {

bool WebDisplay::Open() {
  SetOpen(true);
  ForgetShown();
  return true;
}

void WebDisplay::EndDraw() {
  if (!IsOpen()) return;
  const Rows rows = ChangedRows();
  if (rows.count == 0) return;  // the canvas shows this already
  const size_t begin = static_cast<size_t>(rows.first) * kFrameWidth;
  const size_t end = begin + static_cast<size_t>(rows.count) * kFrameWidth;
  const uint16_t* pixels = Pixels();
  uint8_t* out = &rgba_[begin * 4];
  for (size_t i = begin; i < end; ++i, out += 4) {
    const Rgb8 colour = Widen565(pixels[i]);
    out[0] = colour.red;
    out[1] = colour.green;
    out[2] = colour.blue;
    out[3] = 255;
  }
  MarkShown(rows);
  rowsDrawn_ += static_cast<uint64_t>(rows.count);
  page::DrawRows(rgba_.data(), rows.first, rows.count);
}

}  // namespace platform::web
