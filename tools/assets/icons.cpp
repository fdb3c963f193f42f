// SPDX-License-Identifier: MIT
// The program's icons: a little sky-blue board with a red X and a blue O, in the marks' style.
// Drawn afresh at every size, with lines never thinner than a pixel so the small ones stay crisp.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "asset_folder.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr double kDesign = 64;  // the icon is designed on a 64-unit square

Pixels Icon(int size) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double scale = size / kDesign;
  const double pixel = 1 / scale;  // one device pixel in design units
  cairo_scale(cr, scale, scale);
  const auto width = [&](double units) { return std::max(units, pixel); };

  const auto tile = [](cairo_t* c) { RoundedRect(c, 3, 3, 58, 58, 12); };
  StrokeOutline(cr, tile, width(1.6) / 2 + 0.4);
  FillWith(cr, tile, [&] { VerticalGradient(cr, 3, 61, Hex(0x7CC4F8), Hex(0x3B8FE0)); });
  Sheen(cr, tile, 18, 10, 34, 0.35);

  // At the smallest size a grid would only blur: there the X and the O stand side by side.
  const bool tiny = size <= 16;
  if (!tiny) {
    cairo_save(cr);
    for (double at : {23.0, 41.0}) {
      cairo_move_to(cr, at, 10);
      cairo_line_to(cr, at, 54);
      cairo_move_to(cr, 10, at);
      cairo_line_to(cr, 54, at);
    }
    SetColour(cr, palette::Outline, 0.6);
    cairo_set_line_width(cr, width(3.4));
    cairo_stroke_preserve(cr);
    SetColour(cr, palette::Cream);
    cairo_set_line_width(cr, width(2.0));
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  const Point xAt = tiny ? Point{19, 32} : Point{13.5, 13.5};
  const Point oAt = tiny ? Point{45, 32} : Point{32, 32};
  const double reach = tiny ? 9.0 : 5.0;
  const double stroke = tiny ? 7.0 : 4.0;
  const double rim = width(tiny ? 3.0 : 2.2);
  const auto cross = [&](cairo_t* c) {
    cairo_move_to(c, xAt.x - reach, xAt.y - reach);
    cairo_line_to(c, xAt.x + reach, xAt.y + reach);
    cairo_move_to(c, xAt.x + reach, xAt.y - reach);
    cairo_line_to(c, xAt.x - reach, xAt.y + reach);
  };
  const auto ring = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, oAt.x, oAt.y, reach + (tiny ? 0.5 : 1.0), 0, 2 * M_PI);
  };
  cairo_save(cr);
  for (const auto& [mark, colour] :
       {std::pair{PathFunction(cross), palette::Coral}, std::pair{PathFunction(ring), palette::Royal}}) {
    mark(cr);
    SetColour(cr, palette::Outline);
    cairo_set_line_width(cr, stroke + rim);
    cairo_stroke(cr);
    mark(cr);
    SetColour(cr, Lighter(colour, 0.1));
    cairo_set_line_width(cr, stroke);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  return Rgba(canvas);
}

}  // namespace

void DrawIcons(const AssetFolder& folder) {
  for (int size : kIconSizes) folder.Png("korvane-" + std::to_string(size) + ".png", Icon(size));
}

}  // namespace art
