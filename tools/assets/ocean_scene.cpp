// SPDX-License-Identifier: MIT
// Under the sea: bright water near the surface deepening to blue, sunbeams slanting down,
// bubbles rising at the sides, swaying weed and a sandy floor under the score row.
#include <cmath>

#include "palette.h"
#include "prng.h"
#include "scenes.h"
#include "shapes.h"

namespace art {

namespace {

void PaintBeams(cairo_t* cr) {
  // Beams fan out from a point above the surface and fade as they reach down.
  const double fx = 70, fy = -120;
  // Radians from straight down, positive to the right; the widths are half-angles. The beam at
  // 0.12 is centred on x = 70 + 520 * sin 0.12, about 132, at its far end.
  const double angles[] = {-0.05, 0.12, 0.26, 0.43, 0.58};
  const double widths[] = {0.045, 0.07, 0.04, 0.06, 0.035};
  for (int i = 0; i < 5; ++i) {
    const double a = angles[i], w = widths[i];
    // Long enough to hide the flat ends: the most slanted edge, at 0.58 + 0.035, still reaches y =
    // 305, past the 300 where the fade is fully clear.
    const double len = 520;
    cairo_move_to(cr, fx, fy);
    cairo_line_to(cr, fx + len * std::sin(a - w), fy + len * std::cos(a - w));
    cairo_line_to(cr, fx + len * std::sin(a + w), fy + len * std::cos(a + w));
    cairo_close_path(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, 300);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only ours.
    cairo_pattern_destroy(fade);
  }
}

void PaintSurface(cairo_t* cr) {
  // Ripples of light just under the surface.
  cairo_save(cr);
  cairo_set_line_width(cr, 1.4);
  for (int row = 0; row < 3; ++row) {
    // The three rows lie at 4, 10.5 and 17, each fainter than the one above (0.32, 0.24, 0.16) and
    // shifted by 1.7 radians so that their crests do not line up.
    const double y = 4 + row * 6.5;
    cairo_move_to(cr, 0, y);
    for (double x = 0; x <= kScreenWidth; x += 4) {
      cairo_line_to(cr, x, y + 1.6 * std::sin(x * 0.09 + row * 1.7));
    }
    SetColour(cr, palette::White, 0.32 - row * 0.08);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void PaintBubble(cairo_t* cr, double x, double y, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetColour(cr, palette::White, 0.16);
  // Keeps the circle so that the rim is stroked on the same path.
  cairo_fill_preserve(cr);
  SetColour(cr, palette::White, 0.6);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.3, 0, 2 * M_PI);
  SetColour(cr, palette::White, 0.8);
  cairo_fill(cr);
}

void PaintWeed(cairo_t* cr, double x, double height, double sway, Rgb colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, kScreenHeight);
  const int steps = 12;
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    // The factor t makes the bend grow from nothing at the root. With sway 1 the stalk leans about
    // 1 px right at half height and its tip ends about 4 px left; a negative sway mirrors it.
    cairo_line_to(cr, x + sway * std::sin(t * 5.5) * t * 6, kScreenHeight - 16 - height * t);
  }
  SetColour(cr, Darker(colour, 0.15));
  cairo_set_line_width(cr, 5.5);
  // The wider dark stroke stays visible as a 1 px rim on either side of the lighter one drawn over
  // it.
  cairo_stroke_preserve(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
}

void PaintSeabed(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 292);
  cairo_curve_to(cr, 60, 284, 120, 298, 170, 290);
  cairo_curve_to(cr, 200, 286, 225, 288, 240, 294);
  cairo_line_to(cr, 240, 320);
  cairo_line_to(cr, 0, 320);
  cairo_close_path(cr);
  VerticalGradient(cr, 284, 320, Hex(0xE6CF9A), Hex(0xC2A46E));
  cairo_fill(cr);
  // Light dancing on the sand.
  Prng random(0x5EED0003);
  for (int i = 0; i < 26; ++i) {
    const double x = random.Range(0, kScreenWidth);
    const double y = random.Range(296, 318);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, random.Range(3, 6), random.Range(0.8, 1.4));
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its stretched shape after the restore. The colour is set afterwards because
    // the restore would undo it.
    cairo_restore(cr);
    SetColour(cr, Hex(0xFFF1C9), 0.45);
    cairo_fill(cr);
  }
  // Centre x, centre y and radius; the scale below widens each, so 3.2 becomes about 4.5 across
  // the half-width.
  const double pebbles[][3] = {{22, 304, 3.2}, {200, 309, 2.6}, {118, 314, 2.2}, {228, 300, 2}};
  for (const auto& p : pebbles) {
    cairo_save(cr);
    cairo_translate(cr, p[0], p[1]);
    cairo_scale(cr, 1.4, 1);
    cairo_arc(cr, 0, 0, p[2], 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Hex(0x9C8A78));
    cairo_fill(cr);
  }
}

}  // namespace

void PaintOcean(cairo_t* cr) {
  cairo_pattern_t* water = cairo_pattern_create_linear(0, 0, 0, kScreenHeight);
  cairo_pattern_add_color_stop_rgb(water, 0.0, 0.42, 0.84, 0.92);
  cairo_pattern_add_color_stop_rgb(water, 0.45, 0.18, 0.58, 0.82);
  cairo_pattern_add_color_stop_rgb(water, 1.0, 0.10, 0.36, 0.66);
  cairo_set_source(cr, water);
  cairo_paint(cr);
  cairo_pattern_destroy(water);

  PaintBeams(cr);
  PaintSurface(cr);

  const Rgb weed = Hex(0x2FA37A);
  // Weed goes in before the seabed, so the sand covers its roots.
  PaintWeed(cr, 10, 70, 1.0, weed);
  PaintWeed(cr, 20, 46, -0.8, Lighter(weed, 0.15));
  PaintWeed(cr, 228, 62, -1.0, weed);
  PaintWeed(cr, 218, 38, 0.9, Lighter(weed, 0.15));
  PaintSeabed(cr);

  Prng random(0x5EED0002);
  for (int i = 0; i < 16; ++i) {
    // Bubbles alternate sides, eight in each outer band, which leaves the middle of the picture
    // free of them. They are painted last and so pass in front of the weed.
    const bool left = i % 2 == 0;
    const double x = left ? random.Range(4, 40) : random.Range(200, 236);
    const double y = random.Range(40, 280);
    PaintBubble(cr, x, y, random.Range(1.6, 4.2));
  }
}

}  // namespace art
