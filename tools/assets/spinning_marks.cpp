// SPDX-License-Identifier: MIT
// The X and the O turn about their vertical axis: the face narrows as it turns away and the
// slab's edge shows beside it, so the turn reads as a solid piece spinning.
#include <cmath>

#include "marks.h"
#include "shapes.h"

namespace art {

namespace {

constexpr double kDepth = 7.0;    // thickness of the slab seen edge-on
constexpr int kDepthSteps = 10;   // copies that build the edge, under a pixel apart
constexpr double kMinWidth = 0.08;

// One outline round the whole cross (no seams where the bars meet): four rounded arms with soft
// inner corners, turned by 45 degrees.
void XPath(cairo_t* cr) {
  constexpr double h = 5.7;     // half the bar's width
  constexpr double len = 21.0;  // centre to tip
  constexpr double fillet = 1.6;
  cairo_save(cr);
  cairo_rotate(cr, M_PI / 4);
  cairo_new_sub_path(cr);
  for (int arm = 0; arm < 4; ++arm) {
    // Along the arm's upper side from the inner corner, round the tip, back along the lower side.
    cairo_save(cr);
    cairo_rotate(cr, arm * M_PI / 2);
    if (arm == 0) {
      cairo_move_to(cr, h + fillet, -h);
    } else {
      cairo_line_to(cr, h + fillet, -h);
    }
    cairo_arc(cr, len - h, 0, h, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, h + fillet, h);
    cairo_curve_to(cr, h, h, h, h, h, h + fillet);
    cairo_restore(cr);
  }
  cairo_close_path(cr);
  cairo_restore(cr);
}

void OPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 18.6, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, 9.2, 2 * M_PI, 0);
}

struct SpinLook {
  void (*shape)(cairo_t*);
  Rgb face;
  Rgb edge;
};

void DrawSpinning(cairo_t* cr, const MarkLook& look, const SpinLook& spin) {
  const double angle = 2 * M_PI * look.phase;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double width = std::fmax(std::fabs(c), kMinWidth);
  auto copy = [&](int i) {
    const double dx = -s * kDepth / 2 + s * kDepth * i / kDepthSteps;
    return [=](cairo_t* context) {
      cairo_save(context);
      cairo_translate(context, 25 + dx, 25);
      cairo_scale(context, width, 1);
      spin.shape(context);
      cairo_restore(context);
    };
  };
  for (int i = 0; i <= kDepthSteps; ++i) StrokeOutline(cr, copy(i), look.outline);
  for (int i = 0; i < kDepthSteps; ++i) {
    const double shade = 0.25 + 0.15 * i / kDepthSteps;
    FillWith(cr, copy(i), [&] { SetColour(cr, Darker(spin.edge, shade)); });
  }
  // The face is brightest when it looks straight out and dims as it turns away from the light.
  const double facing = 0.55 + 0.45 * std::fabs(c);
  const Rgb light = Lighter(spin.face, 0.45 * facing);
  const Rgb dark = Darker(spin.face, 0.28 * (1 - facing) + 0.08);
  const double frontX = 25 + s * kDepth / 2;
  const auto front = copy(kDepthSteps);
  FillWith(cr, front, [&] { LitGradient(cr, frontX - 9 * width, 13, 34, light, dark); });
  if (std::fabs(s) > 0.2) {
    cairo_save(cr);
    cairo_new_path(cr);
    front(cr);
    SetColour(cr, palette::Outline, 0.55);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  Sheen(cr, front, frontX - 7 * width, 14, 13 * width + 3, 0.55 * facing);
}

}  // namespace

void DrawSpinningX(cairo_t* cr, const MarkLook& look) {
  DrawSpinning(cr, look, {XPath, palette::Coral, Darker(palette::Coral, 0.1)});
}

void DrawSpinningO(cairo_t* cr, const MarkLook& look) {
  DrawSpinning(cr, look, {OPath, palette::Royal, palette::Royal});
}

}  // namespace art
