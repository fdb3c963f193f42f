// SPDX-License-Identifier: MIT
// Sunlit dunes under a warm sky: rolling ridges in layers, each lit on one flank and shaded on
// the other, with fine wind ripples on the nearest.
#include <cmath>

#include "palette.h"
#include "scenes.h"
#include "shapes.h"

namespace art {

namespace {

struct Dune {
  double base;       // height of the ridge line at the left edge
  double swell[3];   // amplitude, wavelength, phase of the rolling ridge
  Rgb lit;
  Rgb shade;
};

double Ridge(const Dune& dune, double x) {
  return dune.base - dune.swell[0] * std::sin(x / dune.swell[1] + dune.swell[2]) -
         0.35 * dune.swell[0] * std::sin(x / (dune.swell[1] * 0.47) + dune.swell[2] * 2.1);
}

void PaintDune(cairo_t* cr, const Dune& dune) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, kScreenHeight);
  for (double x = 0; x <= kScreenWidth; x += 2) cairo_line_to(cr, x, Ridge(dune, x));
  cairo_line_to(cr, kScreenWidth, kScreenHeight);
  cairo_close_path(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, dune.base - 30, 0, dune.base + 90);
  cairo_pattern_add_color_stop_rgb(body, 0, dune.lit.r, dune.lit.g, dune.lit.b);
  cairo_pattern_add_color_stop_rgb(body, 1, dune.shade.r, dune.shade.g, dune.shade.b);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // A bright rim where the sun catches the crest.
  cairo_new_path(cr);
  for (double x = 0; x <= kScreenWidth; x += 2) cairo_line_to(cr, x, Ridge(dune, x) + 0.8);
  SetColour(cr, Lighter(dune.lit, 0.45), 0.7);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

void PaintRipples(cairo_t* cr, const Dune& dune) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < 9; ++i) {
    const double depth = 16 + i * 11.0;
    cairo_new_path(cr);
    for (double x = 0; x <= kScreenWidth; x += 3) {
      cairo_line_to(cr, x, Ridge(dune, x) * 0.35 + (dune.base + depth) * 0.65 +
                               1.5 * std::sin(x * 0.07 + i));
    }
    SetColour(cr, Darker(dune.shade, 0.12), 0.16);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace

void PaintSand(cairo_t* cr) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 130);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.49, 0.78, 0.95);
  cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.86, 0.92, 0.93);
  cairo_pattern_add_color_stop_rgb(sky, 1, 1.0, 0.93, 0.80);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  cairo_pattern_t* glow = cairo_pattern_create_radial(36, 30, 6, 36, 30, 90);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.98, 0.85, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.8, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_arc(cr, 36, 30, 17, 0, 2 * M_PI);
  LitGradient(cr, 33, 27, 18, Hex(0xFFFCEB), Hex(0xFFE27A));
  cairo_fill(cr);

  const Dune far{92, {7, 38, 0.4}, Hex(0xF6D59A), Hex(0xE9B774)};
  const Dune middle{150, {13, 52, 2.2}, Hex(0xF8D294), Hex(0xE3AA63)};
  const Dune near{226, {16, 61, 4.0}, Hex(0xFBDDA6), Hex(0xEDB772)};
  PaintDune(cr, far);
  PaintDune(cr, middle);
  PaintRipples(cr, middle);
  PaintDune(cr, near);
  PaintRipples(cr, near);
}

}  // namespace art
