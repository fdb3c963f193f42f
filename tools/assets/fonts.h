// SPDX-License-Identifier: MIT
#pragma once
// The DejaVu Sans Bold face every caption is set in. Fontconfig finds its file, and any other face
// it would offer instead is refused, so that the pictures never depend on what happens to be
// installed.
#include <cairo.h>

#include <string>

namespace art {

struct ArtFonts {
  cairo_font_face_t* bold = nullptr;
};
extern ArtFonts Fonts;

// Loads the face; throws, naming the font and its package, when it is not installed.
void LoadFonts();
void ReleaseFonts();

// Ink extents of text set at size, as cairo_text_extents gives them.
cairo_text_extents_t MeasureText(cairo_t* cr, double size, const std::string& text);
// Adds the outline of text to the path, its ink box centred on (cx, cy). squeeze narrows the
// letters (0.85 sets a condensed caption in the same face).
void CentredTextPath(cairo_t* cr, double size, const std::string& text, double cx, double cy,
                     double squeeze = 1.0);

}  // namespace art
