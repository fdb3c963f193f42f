// SPDX-License-Identifier: MIT
// The clam opens and shuts once a loop; open, it shows its pink inside and a pearl.
#include <cmath>
#include <vector>

#include "marks.h"
#include "shapes.h"

namespace art {

namespace {

constexpr double kSeam = 31.5;   // where the shells meet when shut
constexpr double kHalfWidth = 19.6;
constexpr int kScallops = 7;

// A fan of ridged shell from the seam, bulging up (dir -1) or down (dir +1) by depth, its rim
// scalloped.
void ShellPath(cairo_t* cr, double seam, double depth, double dir) {
  std::vector<Point> points;
  const int steps = kScallops * 6;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;  // 0 left, 1 right
    const double a = M_PI * (1 - t);
    const double scallop = 0.9 * std::fabs(std::sin(M_PI * kScallops * t));
    const double rx = kHalfWidth + scallop * 0.3;
    const double ry = depth + scallop;
    points.push_back({25 + rx * std::cos(a), seam + dir * ry * std::sin(a)});
  }
  cairo_new_sub_path(cr);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
  // The lip: a gentle curve back along the seam.
  cairo_curve_to(cr, 25 + kHalfWidth * 0.5, seam - dir * 1.6, 25 - kHalfWidth * 0.5,
                 seam - dir * 1.6, points[0].x, points[0].y);
  cairo_close_path(cr);
}

void Ridges(cairo_t* cr, double seam, double depth, double dir, Rgb colour) {
  cairo_save(cr);
  SetColour(cr, colour, 0.55);
  cairo_set_line_width(cr, 1.1);
  for (int i = 1; i < kScallops; ++i) {
    const double t = static_cast<double>(i) / kScallops;
    const double a = M_PI * (1 - t);
    cairo_move_to(cr, 25 + 3.5 * std::cos(a), seam + dir * 1.8);
    cairo_line_to(cr, 25 + (kHalfWidth - 1.6) * std::cos(a),
                  seam + dir * (depth - 1.6) * std::sin(a));
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawClamOpen(cairo_t* cr, double open, double outline) {
  const double lift = 12.0 * open;      // how far the lid's lip rises
  const double lidDepth = 19.0 - 4.0 * open;  // the lid foreshortens as it tips back
  const double lidSeam = kSeam - lift;
  const double baseDepth = 13.5;

  const auto lid = [&](cairo_t* c) { ShellPath(c, lidSeam, lidDepth, -1); };
  const auto base = [&](cairo_t* c) { ShellPath(c, kSeam, baseDepth, +1); };
  const auto mouth = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 25 - kHalfWidth + 1, kSeam);
    cairo_curve_to(c, 25 - kHalfWidth + 3, lidSeam - 1, 25 + kHalfWidth - 3, lidSeam - 1,
                   25 + kHalfWidth - 1, kSeam);
    cairo_close_path(c);
  };
  StrokeOutline(cr, base, outline);
  StrokeOutline(cr, lid, outline);
  if (open > 0.02) StrokeOutline(cr, mouth, outline);

  if (open > 0.02) {
    FillWith(cr, mouth, [&] {
      VerticalGradient(cr, lidSeam, kSeam, Hex(0x8E2A63), Hex(0xD45A9A));
    });
    // The pearl sits on the lower lip, lit from the top left.
    const double pr = 5.6;
    const double px = 25, py = kSeam - pr + 1.2;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, px, py, pr + outline * 0.7, 0, 2 * M_PI);
    SetColour(cr, palette::Outline);
    cairo_fill(cr);
    cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
    LitGradient(cr, px - 2, py - 2.2, pr * 1.5, palette::White, Hex(0xC9B8E8));
    cairo_fill(cr);
    cairo_arc(cr, px - 1.8, py - 2, 1.4, 0, 2 * M_PI);
    SetColour(cr, palette::White, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  FillWith(cr, base, [&] {
    VerticalGradient(cr, kSeam, kSeam + baseDepth, Lighter(palette::Lilac, 0.15),
                     Darker(palette::Lilac, 0.18));
  });
  Ridges(cr, kSeam, baseDepth, +1, Darker(palette::Lilac, 0.35));
  FillWith(cr, lid, [&] {
    LitGradient(cr, 18, lidSeam - lidDepth * 0.7, 30, Lighter(palette::Lilac, 0.5),
                Darker(palette::Lilac, 0.1));
  });
  Ridges(cr, lidSeam, lidDepth, -1, Darker(palette::Lilac, 0.3));
  Sheen(cr, lid, 17, lidSeam - lidDepth * 0.75, 11, 0.5);
}

}  // namespace

void DrawClam(cairo_t* cr, const MarkLook& look) {
  // Shut at the start of the loop, wide open halfway, easing at both ends.
  const double open = 0.5 - 0.5 * std::cos(2 * M_PI * look.phase);
  DrawClamOpen(cr, open, look.outline);
}

}  // namespace art
