// SPDX-License-Identifier: MIT
#pragma once
// The six mark themes, each drawn on a 50 x 50 square at a point of its loop. phase runs from 0
// to 1 over one loop, so phase 1 draws what phase 0 draws and the strips join seamlessly.
// outline is the half-width of the navy ring, in the square's units.
#include <cairo.h>

namespace art {

struct MarkLook {
  double phase = 0;
  double outline = 1.4;
  bool bold = false;  // fewer, plainer parts, for the small stills
};

void DrawSpinningX(cairo_t* cr, const MarkLook& look);
void DrawSpinningO(cairo_t* cr, const MarkLook& look);
void DrawStarfish(cairo_t* cr, const MarkLook& look);
void DrawClam(cairo_t* cr, const MarkLook& look);
void DrawScorpion(cairo_t* cr, const MarkLook& look);
void DrawCactus(cairo_t* cr, const MarkLook& look);

}  // namespace art
