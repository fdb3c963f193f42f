// SPDX-License-Identifier: MIT
#pragma once
// Drawing helpers shared by all pictures: colours, rounded boxes and the outlined, softly shaded
// look of the marks and buttons.
#include <cairo.h>

#include <functional>
#include <vector>

#include "palette.h"

namespace art {

using PathFunction = std::function<void(cairo_t*)>;

struct Point {
  double x, y;
};

// A closed curve through the points (Catmull-Rom), for soft organic outlines.
void SmoothClosedPath(cairo_t* cr, const std::vector<Point>& points);

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A vertical gradient from top to bottom colour between y0 and y1, as the source.
void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
// A radial gradient lit from (lx, ly): light at the centre to dark at radius, as the source.
void LitGradient(cairo_t* cr, double lx, double ly, double radius, Rgb light, Rgb dark);

// The outline of a shape: its path stroked in navy at twice outlineWidth, so that half of it
// lies outside the shape. Stroke every part of a figure first, then fill them, to ring the whole
// figure once.
void StrokeOutline(cairo_t* cr, const PathFunction& path, double outlineWidth);
// Fills the path with the source set by setSource.
void FillWith(cairo_t* cr, const PathFunction& path, const std::function<void()>& setSource);
// A soft white sheen inside the path, strongest at the top left.
void Sheen(cairo_t* cr, const PathFunction& path, double cx, double cy, double radius,
           double strength);

}  // namespace art
