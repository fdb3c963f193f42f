// SPDX-License-Identifier: MIT
// The score digits 0 to 3 in one 63 x 25 strip. The game cuts each digit as a 17-wide
// rectangle at x 0, 14, 28 and 46 and takes its mask from the same rectangle; the rectangles
// overlap by three columns, so every digit keeps to the columns 3 to 13 of its own rectangle,
// which no neighbour's rectangle reaches.
#include <string>

#include "asset_folder.h"
#include "fonts.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kStripWidth = 63;
constexpr int kStripHeight = 25;
constexpr int kDigitStarts[] = {0, 14, 28, 46};
constexpr int kInkLeft = 3;    // first column of a rectangle a digit may use
constexpr int kInkWidth = 11;  // columns 3 to 13

// The digit's glyph, squeezed to fill the ink box less its outline.
void DigitPath(cairo_t* cr, char digit, double left, double outline) {
  const std::string text(1, digit);
  const cairo_text_extents_t e = MeasureText(cr, 30, text);
  const double boxWidth = kInkWidth - 2 * outline - 0.4;
  const double boxHeight = 19.5;
  const double sx = boxWidth / e.width;
  const double sy = boxHeight / e.height;
  cairo_save(cr);
  cairo_translate(cr, left + kInkWidth / 2.0, 2.2 + boxHeight / 2);
  cairo_scale(cr, sx, sy);
  cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
  cairo_text_path(cr, text.c_str());
  cairo_restore(cr);
}

}  // namespace

void DrawScore(const AssetFolder& folder) {
  Canvas canvas(kStripWidth, kStripHeight);
  cairo_t* cr = canvas.cr();
  const double outline = 1.25;
  for (int d = 0; d < 4; ++d) {
    const double left = kDigitStarts[d] + kInkLeft;
    const char digit = static_cast<char>('0' + d);
    const auto glyph = [&](cairo_t* c) { DigitPath(c, digit, left, outline); };
    cairo_save(cr);
    // Nothing may stray into a neighbour's columns, not even a soft edge.
    cairo_rectangle(cr, left, 0, kInkWidth, kStripHeight);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.6, 1.0);
    cairo_new_path(cr);
    glyph(cr);
    SetColour(cr, palette::Outline, 0.35);
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    StrokeOutline(cr, glyph, outline);
    const auto fill = [&] { VerticalGradient(cr, 3, 21, Hex(0xFFF6C2), Hex(0xFFB62E)); };
    // The 0 is slashed: beside the O mark at the foot of the game screen a plain oval reads as
    // the letter.
    FillWith(cr, glyph, fill);
    if (digit == '0') {
      cairo_new_path(cr);
      cairo_move_to(cr, left + 3.4, 17.4);
      cairo_line_to(cr, left + kInkWidth - 3.4, 6.8);
      cairo_set_line_width(cr, 1.5);
      SetColour(cr, palette::Outline);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  folder.MaskedPng("Score.png", "Score_Alpha.png", canvas);
}

}  // namespace art
