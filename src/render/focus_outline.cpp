// SPDX-License-Identifier: MIT
#include "render/focus_outline.h"

#include <vector>

#include "platform/pixel_565.h"
#include "render/back_buffer.h"
#include "render/render_context.h"

namespace render {
namespace {

struct RingPixel {
  uint32_t index;
  uint16_t colour;
};

struct OutlineState {
  std::optional<OutlineBox> box;
  std::vector<RingPixel> laid;  // the ring in the back buffer now, with the pixels under it
  std::vector<uint16_t> under;
  std::vector<RingPixel> onShow;  // the ring the display shows
};
OutlineState outline;

uint16_t Pack(uint32_t red, uint32_t green, uint32_t blue) {
  return platform::Pack(red, green, blue,
                        (keptDisplayProperties.formatFlags & platform::kFormat565) != 0);
}

// Ring 1 touches the box, ring kOutlineWidth is the outermost; the light one is in between.
// The ring stays where its box is: what would fall off the frame is cut, so that it never
// covers the item it marks.
std::vector<RingPixel> RingOf(const OutlineBox& box) {
  const uint16_t dark = Pack(16, 20, 28);
  const uint16_t light = Pack(255, 255, 255);
  std::vector<RingPixel> ring;
  for (int32_t d = 1; d <= kOutlineWidth; ++d) {
    const uint16_t colour = d == 1 || d == kOutlineWidth ? dark : light;
    const int32_t l = box.left - d, t = box.top - d, r = box.right + d, b = box.bottom + d;
    auto put = [&](int32_t x, int32_t y) {
      if (x < 0 || y < 0 || x >= kFrameWidth || y >= kFrameHeight) return;
      ring.push_back({static_cast<uint32_t>(y * kFrameWidth + x), colour});
    };
    for (int32_t x = l; x <= r; ++x) {
      put(x, t);
      put(x, b);
    }
    for (int32_t y = t + 1; y < b; ++y) {
      put(l, y);
      put(r, y);
    }
  }
  return ring;
}

}  // namespace

void SetFocusOutline(std::optional<OutlineBox> box) { outline.box = box; }

std::optional<OutlineBox> FocusOutline() { return outline.box; }

void LayFocusOutline() {
  OutlineState& o = outline;
  o.laid = o.box ? RingOf(*o.box) : std::vector<RingPixel>{};
  if (o.laid.empty() && o.onShow.empty()) return;
  // The display keeps the ring's colour where the old ring and the new agree; everywhere
  // else the old ring's pixels go back to the game's.
  static std::vector<uint16_t> shownColour(kFramePixels);
  static std::vector<uint8_t> shown(kFramePixels);
  for (const RingPixel& p : o.onShow) {
    shown[p.index] = 1;
    shownColour[p.index] = p.colour;
    DirtyMap[p.index] = 1;
  }
  o.under.resize(o.laid.size());
  for (size_t i = 0; i < o.laid.size(); ++i) {
    const RingPixel& p = o.laid[i];
    o.under[i] = BackBuffer[p.index];
    BackBuffer[p.index] = p.colour;
    DirtyMap[p.index] = shown[p.index] && shownColour[p.index] == p.colour ? 0 : 1;
  }
  for (const RingPixel& p : o.onShow) shown[p.index] = 0;
}

void LiftFocusOutline() {
  OutlineState& o = outline;
  for (size_t i = 0; i < o.laid.size(); ++i) BackBuffer[o.laid[i].index] = o.under[i];
  o.onShow = std::move(o.laid);
  o.laid.clear();
}

}  // namespace render
