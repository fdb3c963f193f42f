// SPDX-License-Identifier: MIT
#pragma once
// The keys' and pads' focus: a ring around one box, laid over the frame only while the frame
// reaches the display. The back buffer never holds it, so no sprite's save-under or erase
// ever sees it, and a frame without a ring is exactly the game's own.
#include <cstdint>
#include <optional>

namespace render {

// The pixels a ring surrounds, edges included, in frame pixels.
struct OutlineBox {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  bool operator==(const OutlineBox&) const = default;
};

// How far the ring reaches outside its box: a dark line, a light one, a dark one, so that it
// reads on light and dark pictures alike.
constexpr int32_t kOutlineWidth = 3;

// The ring the next presents lay over the frame, or none. The part of a ring that would leave
// the frame is cut off; the ring is never moved.
void SetFocusOutline(std::optional<OutlineBox> box);
std::optional<OutlineBox> FocusOutline();

// Around a present's copy: Lay writes the ring into the back buffer and marks for the display
// only the pixels that change there (those the ring covers anew, and those it left); Lift gives
// the back buffer its own pixels back, so that the marks of what the game draws stay true.
void LayFocusOutline();
void LiftFocusOutline();

}  // namespace render
