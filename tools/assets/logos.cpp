// SPDX-License-Identifier: MIT
// The two studio marks shown on the black logo screen: "Fernhollow.png" (a fern curling in a
// green roundel) and "Orrinworks.png" (a little orrery), each with the studio's name.
#include <cmath>
#include <string>

#include "asset_folder.h"
#include "fonts.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

// The name set to fill the box, lettered in a vertical gradient with a fine dark rim.
void StudioName(cairo_t* cr, const std::string& name, double left, double right, double cy,
                Rgb top, Rgb bottom) {
  const cairo_text_extents_t unit = MeasureText(cr, 100, name);
  const double size = 100 * (right - left) / unit.width;
  const auto word = [&](cairo_t* c) {
    CentredTextPath(c, size, name, (left + right) / 2, cy);
  };
  const double half = unit.height * size / 200;
  FillWith(cr, word, [&] { VerticalGradient(cr, cy - half, cy + half, top, bottom); });
  cairo_save(cr);
  cairo_new_path(cr);
  word(cr);
  SetColour(cr, Darker(bottom, 0.5), 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Leaf(cairo_t* cr, double x, double y, double angle, double length, double width) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.3, -width, length * 0.8, -width * 0.6, length, 0);
  cairo_curve_to(cr, length * 0.8, width * 0.6, length * 0.3, width, 0, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void Fernhollow(const AssetFolder& folder) {
  Canvas canvas(240, 84);
  cairo_t* cr = canvas.cr();
  // The picture fills the screen's width, so the emblem and the name sit 6 px from each edge.
  const double cx = 41, cy = 42, r = 35;
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  LitGradient(cr, cx - 10, cy - 14, r * 1.4, Hex(0x3FA86A), Hex(0x154F33));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - 1.5, 0, 2 * M_PI);
  SetColour(cr, Hex(0xBFF0A0), 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // The frond: a stem rising from the bottom, curling into a fiddlehead, with leaflets along it.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r - 3, 0, 2 * M_PI);
  cairo_clip(cr);
  // The stem rises straight, then winds into a spiral round (sx, sy), its radius shrinking.
  const double sx = cx - 4, sy = cy - 19, turns = 1.6;
  cairo_new_path(cr);
  cairo_move_to(cr, cx + 4, cy + 31);
  cairo_curve_to(cr, cx + 4, cy + 10, cx + 3, cy - 10, sx + 7, sy);
  const int steps = 48;
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double angle = -2 * M_PI * turns * t;
    const double radius = 7 * (1 - 0.85 * t);
    cairo_line_to(cr, sx + radius * std::cos(angle), sy + radius * std::sin(angle));
  }
  SetColour(cr, Hex(0xD8F7B8));
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    const double t = i / 6.0;
    const double y = cy + 26 - 34 * t;
    const double length = 18 - 12 * t;
    Leaf(cr, cx + 4, y, -M_PI + 0.55, length, 4.2 - 2 * t);
    Leaf(cr, cx + 4, y - 2.5, -0.55, length, 4.2 - 2 * t);
  }
  VerticalGradient(cr, cy - 20, cy + 30, Hex(0xE8FFD0), Hex(0x7FD86A));
  cairo_fill(cr);
  cairo_restore(cr);

  StudioName(cr, "Fernhollow", 85, 233, 42, Hex(0xE2FFC8), Hex(0x5CC45A));
  folder.Png("Fernhollow.png", OverBlack(canvas));
}

void Orrinworks(const AssetFolder& folder) {
  // The game shows this picture 16 px from the screen's left edge, so its emblem and name keep
  // to the columns 2 to 206, which sit as far from either edge of the screen.
  Canvas canvas(223, 79);
  cairo_t* cr = canvas.cr();
  const double cx = 35, cy = 39.5;
  // Two tilted orbits behind and in front of the sun, each with its planet.
  struct Orbit {
    double rx, ry, tilt, at;
    Rgb planet;
    double size;
  };
  const Orbit orbits[] = {{34, 13, -0.35, 2.3, palette::Royal, 4.6},
                          {25, 9, 0.5, 5.6, palette::Coral, 3.8}};
  auto orbitPath = [&](const Orbit& o) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, o.tilt);
    cairo_scale(cr, o.rx, o.ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  };
  for (const Orbit& o : orbits) {
    orbitPath(o);
    SetColour(cr, Hex(0xFFD98A), 0.75);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  cairo_arc(cr, cx, cy, 14, 0, 2 * M_PI);
  LitGradient(cr, cx - 4, cy - 5, 18, Hex(0xFFF6C8), Hex(0xF29B1E));
  cairo_fill(cr);
  // Rays round the sun.
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    cairo_move_to(cr, cx + 17 * std::cos(a), cy + 17 * std::sin(a));
    cairo_line_to(cr, cx + 21 * std::cos(a), cy + 21 * std::sin(a));
  }
  SetColour(cr, Hex(0xFFC83D));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  for (const Orbit& o : orbits) {
    const double x = cx + o.rx * std::cos(o.at) * std::cos(o.tilt) - o.ry * std::sin(o.at) * std::sin(o.tilt);
    const double y = cy + o.rx * std::cos(o.at) * std::sin(o.tilt) + o.ry * std::sin(o.at) * std::cos(o.tilt);
    cairo_arc(cr, x, y, o.size, 0, 2 * M_PI);
    LitGradient(cr, x - 1.5, y - 1.5, o.size * 1.6, Lighter(o.planet, 0.5), o.planet);
    cairo_fill(cr);
  }

  StudioName(cr, "Orrinworks", 78, 206, 40, Hex(0xFFF0B8), Hex(0xF2A33A));
  folder.Png("Orrinworks.png", OverBlack(canvas));
}

}  // namespace

void DrawLogos(const AssetFolder& folder) {
  Fernhollow(folder);
  Orrinworks(folder);
}

}  // namespace art
