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

  // The ring: navy, bright yellow, gold, navy from the outside in; its middle is black so the
  // chosen item shows through.
  Canvas ring(kRingSize, kRingSize);
  cairo_t* cr = ring.cr();
  const Rgb bands[] = {palette::Outline, Hex(0xFFF3A0), palette::Sun, palette::Outline};
  for (int i = 0; i < 4; ++i) {
    RoundedRect(cr, i, i, kRingSize - 2 * i, kRingSize - 2 * i, 6 - i);
    SetColour(cr, bands[i]);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 4, 4, kRingSize - 8, kRingSize - 8);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  folder.Png("Selection.png", Cutout(ring));
}

}  // namespace art
