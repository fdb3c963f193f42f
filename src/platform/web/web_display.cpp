// SPDX-License-Identifier: MIT
#include "platform/web/web_display.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_565.h"
#include "platform/web/page_calls.h"

namespace platform::web {

bool WebDisplay::Open() {
  SetOpen(true);
  ForgetShown();
  return true;
}

bool WebDisplay::ShowRows(Rows rows) {
  // Within the band only the groups of eight pixels that changed are widened again (and noted
  // as shown), and only the columns they span are put into the canvas.
  constexpr size_t kGroup = 8;
  static_assert(kFrameWidth % kGroup == 0);
  const bool anyShown = AnyShown();
  const uint16_t* pixels = Pixels();
  uint16_t* shownPixels = ShownPixels();
  size_t left = kFrameWidth, right = 0;
  for (int y = rows.first; y < rows.first + rows.count; ++y) {
    const size_t row = static_cast<size_t>(y) * kFrameWidth;
    for (size_t x = 0; x < kFrameWidth; x += kGroup) {
      const size_t at = row + x;
      uint64_t now[2], shown[2];
      std::memcpy(now, &pixels[at], sizeof now);
      std::memcpy(shown, &shownPixels[at], sizeof shown);
      if (anyShown && now[0] == shown[0] && now[1] == shown[1]) continue;
      std::memcpy(&shownPixels[at], now, sizeof now);
      left = std::min(left, x);
      right = std::max(right, x + kGroup);
      uint8_t* out = &rgba_[at * 4];
      for (size_t i = 0; i < kGroup; ++i, out += 4) {
        const Rgb8 colour = Widen565(pixels[at + i]);
        out[0] = colour.red;
        out[1] = colour.green;
        out[2] = colour.blue;
        out[3] = 255;
      }
    }
  }
  ShownInPlace();
  rowsDrawn_ += static_cast<uint64_t>(rows.count);
  page::DrawRect(rgba_.data(), static_cast<int>(left), rows.first,
                 static_cast<int>(right - left), rows.count);
  return true;
}

}  // namespace platform::web
