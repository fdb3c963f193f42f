// SPDX-License-Identifier: MIT
// The board lines and the selection ring. Both have no mask, so they are built of whole pixels:
// what shows is never darker than the visible floor and everything else is exactly black.
#include "asset_folder.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kLineLength = 230;
constexpr int kLineWidth = 4;
constexpr int kRingSize = 52;
constexpr Rgb kRingColour = Hex(0xFF3D9A);

// A line lengthwise along x: navy edges round a two-tone cream core, its ends rounded off.
void PaintLine(cairo_t* cr) {
  RoundedRect(cr, 0, 0, kLineLength, kLineWidth, 2);
  SetColour(cr, palette::Outline);
  cairo_fill(cr);
  cairo_rectangle(cr, 1, 1, kLineLength - 2, 1);
  SetColour(cr, palette::White);
  cairo_fill(cr);
  cairo_rectangle(cr, 1, 2, kLineLength - 2, 1);
  SetColour(cr, Hex(0xF2E3C4));
  cairo_fill(cr);
}

}  // namespace

void DrawBoardPieces(const AssetFolder& folder) {
  Canvas horizontal(kLineLength, kLineWidth);
  PaintLine(horizontal.cr());
  folder.Png("Divider_Horizontal.png", Cutout(horizontal));

  // The vertical line is the same line turned, lit from the left instead of from above.
  Canvas vertical(kLineWidth, kLineLength);
  cairo_matrix_t turn;
  cairo_matrix_init(&turn, 0, 1, 1, 0, 0, 0);
  cairo_transform(vertical.cr(), &turn);
  PaintLine(vertical.cr());
  folder.Png("Divider_Vertical.png", Cutout(vertical));

  // The ring is the one-pixel border round the 50 x 50 item and nothing else: the item is
  // drawn after the ring and erased after it, so any ring pixel inside the item's square would
  // come back as a ghost once the item moves or goes. A hot pink reads on sky, sea and sand.
  Canvas ring(kRingSize, kRingSize);
  cairo_t* cr = ring.cr();
  cairo_rectangle(cr, 0, 0, kRingSize, kRingSize);
  cairo_rectangle(cr, 1, 1, kRingSize - 2, kRingSize - 2);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColour(cr, kRingColour);
  cairo_fill(cr);
  folder.Png("Selection.png", Cutout(ring));
}

}  // namespace art
