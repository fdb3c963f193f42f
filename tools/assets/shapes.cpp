// SPDX-License-Identifier: MIT
#include "shapes.h"

#include <cmath>

namespace art {

// Each span between neighbouring points is one cubic Bezier. Its handles are a sixth of the chord
// between the points on either side, so spans meeting at a point share a tangent and show no
// corner.
void SmoothClosedPath(cairo_t* cr, const std::vector<Point>& points) {
  const size_t n = points.size();
  if (n < 3) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting keeps the unsigned index from wrapping at i = 0. With 20 points,
    // the last span (i = 19) uses points 18, 19, 0 and 1.
    const Point& p0 = points[(i + n - 1) % n];
    const Point& p1 = points[i];
    const Point& p2 = points[(i + 1) % n];
    const Point& p3 = points[(i + 2) % n];
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                   p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

void SetColour(cairo_t* cr, Rgb colour, double alpha) {
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // The cap keeps opposite corners from overlapping: a 10 x 6 box asked for radius 5 gets 3, so
  // its short ends become half circles.
  const double r = std::fmin(radius, std::fmin(w, h) / 2);
  cairo_new_sub_path(cr);
  // Cairo joins each arc to the previous one with a straight line, which draws the sides.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, gradient);
  // The context holds its own reference to the source, so only this function's is dropped.
  cairo_pattern_destroy(gradient);
}

void LitGradient(cairo_t* cr, double lx, double ly, double radius, Rgb light, Rgb dark) {
  cairo_pattern_t* gradient = cairo_pattern_create_radial(lx, ly, 0, lx, ly, radius);
  cairo_pattern_add_color_stop_rgb(gradient, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, gradient);
  cairo_pattern_destroy(gradient);
}

void StrokeOutline(cairo_t* cr, const PathFunction& path, double outlineWidth) {
  cairo_save(cr);
  cairo_new_path(cr);
  // The path must undo its own scaling before it returns, or the pen would be squashed with it.
  path(cr);
  SetColour(cr, palette::Outline);
  cairo_set_line_width(cr, outlineWidth * 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void FillWith(cairo_t* cr, const PathFunction& path, const std::function<void()>& setSource) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  // Runs with the path already built, so setSource must leave the current path alone.
  setSource();
  cairo_fill(cr);
  cairo_restore(cr);
}

void Sheen(cairo_t* cr, const PathFunction& path, double cx, double cy, double radius,
           double strength) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  cairo_clip(cr);
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, strength);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // Also lifts the clip, which would otherwise confine all later drawing to this shape.
  cairo_restore(cr);
}

}  // namespace art
