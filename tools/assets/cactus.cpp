// SPDX-License-Identifier: MIT
// The cactus sways in its pot, bending more towards the top, and its flower breathes open.
#include <cmath>

#include "marks.h"
#include "shapes.h"

namespace art {

namespace {

// LeanFrom pivots at this height, which lies behind the pot's rim (y 35.5 to 40.5), so the plant
// sways without its foot sliding.
constexpr double kGround = 37.5;  // where the cactus leaves the pot
constexpr double kTrunkWidth = 11.0;
constexpr double kArmWidth = 7.0;

// Trunk and arms are drawn under a shear that leans the plant from its root.
void LeanFrom(cairo_t* cr, double lean) {
  cairo_matrix_t shear;
  // y is kept and x moves by lean * (y - kGround): nothing at 37.5, but with lean 0.11 the trunk's
  // top at 8.5 moves 3.19 to the left.
  cairo_matrix_init(&shear, 1, 0, lean, 1, -lean * kGround, 0);
  cairo_transform(cr, &shear);
}

void TrunkPath(cairo_t* cr) { RoundedRect(cr, 25 - kTrunkWidth / 2, 8.5, kTrunkWidth, 31, 5.5); }

void ArmLines(cairo_t* cr) {
  cairo_move_to(cr, 21, 27.5);
  cairo_line_to(cr, 14.5, 27.5);
  cairo_curve_to(cr, 12.5, 27.5, 12.0, 26, 12.0, 24);
  cairo_line_to(cr, 12.0, 18.5);
  cairo_move_to(cr, 29, 23.5);
  cairo_line_to(cr, 35.5, 23.5);
  cairo_curve_to(cr, 37.5, 23.5, 38.0, 22, 38.0, 20);
  cairo_line_to(cr, 38.0, 14.0);
}

void PotPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 15.5, 39);
  cairo_line_to(cr, 34.5, 39);
  cairo_line_to(cr, 32.5, 47.5);
  cairo_curve_to(cr, 32.2, 48.3, 31.8, 48.5, 31, 48.5);
  cairo_line_to(cr, 19, 48.5);
  cairo_curve_to(cr, 18.2, 48.5, 17.8, 48.3, 17.5, 47.5);
  cairo_close_path(cr);
  RoundedRect(cr, 13.5, 35.5, 23, 5, 1.5);
}

void FlowerPath(cairo_t* cr, double cx, double cy, double bloom, double spin) {
  for (int i = 0; i < 5; ++i) {
    const double a = spin + 2 * M_PI * i / 5 - M_PI / 2;
    // Save and restore cover the transform but not the path, so the five petals gather into one
    // path for the caller to outline or fill.
    cairo_save(cr);
    cairo_translate(cr, cx + 2.6 * bloom * std::cos(a), cy + 2.6 * bloom * std::sin(a));
    cairo_rotate(cr, a);
    cairo_scale(cr, 1.0, 0.72);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 2.7 * bloom, 0, 2 * M_PI);
    cairo_restore(cr);
  }
}

}  // namespace

// Sway, bloom and spin are sines of whole turns of look.phase, so phases 0 and 1 give the same
// picture and the loop closes without a jump.
void DrawCactus(cairo_t* cr, const MarkLook& look) {
  const double a = 2 * M_PI * look.phase;
  const double lean = 0.11 * std::sin(a);
  // Swings between 0.70 and 1.0, twice for each sway of the plant.
  const double bloom = 0.85 + 0.15 * std::sin(2 * a);
  const double spin = 0.2 * std::sin(a);
  const double o = look.outline;
  // The flower sits on the trunk's top, so it leans with it.
  const double flowerX = 25 + lean * (8.5 - kGround);
  const double flowerY = 8.8;

  // Drawn a touch smaller than its design so the pot's rim stays inside the frame.
  cairo_save(cr);
  cairo_translate(cr, 25, 25);
  cairo_scale(cr, 0.95, 0.95);
  cairo_translate(cr, -25, -25.8);
  const auto pot = [](cairo_t* c) { PotPath(c); };
  const auto trunk = [&](cairo_t* c) {
    cairo_save(c);
    LeanFrom(c, lean);
    TrunkPath(c);
    cairo_restore(c);
  };
  const auto flower = [&](cairo_t* c) { FlowerPath(c, flowerX, flowerY, bloom, spin); };
  auto arms = [&](double width, Rgb colour, double alpha) {
    cairo_save(cr);
    LeanFrom(cr, lean);
    ArmLines(cr);
    // The shear ends before the stroke: the path stays leaned, while the pen keeps an even width.
    cairo_restore(cr);
    SetColour(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };

  cairo_save(cr);
  // All outlines go down before the fills, so the fills cover the lines where parts meet. The
  // extra 2 * o leaves o showing on each side of an arm.
  arms(kArmWidth + 2 * o, palette::Outline, 1);
  cairo_restore(cr);
  StrokeOutline(cr, trunk, o);
  StrokeOutline(cr, flower, o * 0.8);
  StrokeOutline(cr, pot, o);

  cairo_save(cr);
  arms(kArmWidth, palette::Leaf, 1);
  arms(2.2, Lighter(palette::Leaf, 0.35), 0.8);
  cairo_restore(cr);
  FillWith(cr, trunk, [&] { LitGradient(cr, 21, 14, 26, Lighter(palette::Leaf, 0.3), palette::Moss); });
  // Ribs run up the trunk; little pale spines dot them.
  cairo_save(cr);
  LeanFrom(cr, lean);
  SetColour(cr, palette::Moss, 0.8);
  cairo_set_line_width(cr, 1.0);
  for (double x : {22.0, 28.0}) {
    cairo_move_to(cr, x, 13);
    cairo_line_to(cr, x, 37);
  }
  cairo_stroke(cr);
  SetColour(cr, Lighter(palette::Leaf, 0.5), 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, 25, 12.5);
  cairo_line_to(cr, 25, 36);
  cairo_stroke(cr);
  SetColour(cr, palette::Cream);
  for (double y : {16.0, 22.0, 28.0, 34.0}) {
    for (double x : {21.2, 28.8}) {
      // The right column sits 3 lower, at 19, 25, 31 and 37, so the spines alternate.
      cairo_arc(cr, x, y + (x > 25 ? 3 : 0), 0.55, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  Sheen(cr, trunk, 22, 12, 9, 0.4);

  // Filled after the trunk, whose foot reaches y 39.5, so the rim covers it.
  FillWith(cr, pot, [&] {
    VerticalGradient(cr, 35.5, 48.5, Lighter(palette::Terracotta, 0.25), Darker(palette::Terracotta, 0.12));
  });
  cairo_save(cr);
  SetColour(cr, Darker(palette::Terracotta, 0.35), 0.7);
  cairo_set_line_width(cr, 0.9);
  cairo_move_to(cr, 15.8, 40.3);
  cairo_line_to(cr, 34.2, 40.3);
  cairo_stroke(cr);
  cairo_restore(cr);

  FillWith(cr, flower, [&] { LitGradient(cr, flowerX - 1, flowerY - 2, 7, Hex(0xFFB3D4), Hex(0xF2508F)); });
  cairo_save(cr);
  cairo_arc(cr, flowerX, flowerY, 1.7 * bloom, 0, 2 * M_PI);
  SetColour(cr, palette::Sun);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_restore(cr);
}

}  // namespace art
