// SPDX-License-Identifier: MIT
#pragma once
// Cairo surfaces for drawing the pictures, and the pixels the game files are made of.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace art {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A transparent ARGB surface and a context on it with the drawing defaults of every picture.
struct Canvas {
  Canvas(int width, int height);
  cairo_t* cr() const { return context.get(); }
  cairo_surface_t* surface() const { return image.get(); }

  int width;
  int height;
  SurfacePtr image;
  ContextPtr context;
};

// Top-down rows of 8-bit channels: 3 a pixel (red, green, blue) or 1 (grey).
struct Pixels {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<uint8_t> bytes;
};

// The darkest a visible pixel of a picture without a mask may be (its brightest channel): far
// enough above black that neither 16-bit packing nor the 16-level dither turns it into 0, which
// the game draws as transparent.
constexpr int kVisibleFloor = 40;

// Colour of a masked picture: the true colour of every pixel that shows at all (so soft edges
// keep their hue instead of darkening), black where the mask hides everything.
Pixels MaskedColour(const Canvas& canvas);
// The mask of a masked picture: alpha as grey, white opaque, black transparent.
Pixels AlphaMask(const Canvas& canvas);
// A picture without a mask: pixels at least half covered show at full strength and never darker
// than kVisibleFloor; the rest are exactly black, which the game leaves transparent.
Pixels Cutout(const Canvas& canvas);
// An opaque picture (backgrounds, thumbnails): every pixel shows, lifted to kVisibleFloor.
Pixels Opaque(const Canvas& canvas);
// Composited over black, as the logos are shown on the black logo screen; pixels too dark to
// survive 16-bit packing are exactly black.
Pixels OverBlack(const Canvas& canvas);
// Straight RGBA for the program icons.
Pixels Rgba(const Canvas& canvas);

// Lays pictures of one height side by side, the first at x 0.
Pixels Strip(const std::vector<Pixels>& frames);

}  // namespace art
