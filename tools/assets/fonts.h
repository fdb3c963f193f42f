#pragma once
// The DejaVu faces every caption is set in, loaded from their files so that the pictures never
// depend on what the font configuration happens to pick.
#include <cairo.h>

#include <string>

namespace art {

struct ArtFonts {
  cairo_font_face_t* bold = nullptr;
  cairo_font_face_t* condensedBold = nullptr;
};
extern ArtFonts Fonts;

// Loads the faces; throws when a font file is missing.
void LoadFonts();
void ReleaseFonts();

enum class Face { Bold, CondensedBold };

// Ink extents of text set at size, as cairo_text_extents gives them.
cairo_text_extents_t MeasureText(cairo_t* cr, Face face, double size, const std::string& text);
// Adds the outline of text to the path, its ink box centred on (cx, cy).
void CentredTextPath(cairo_t* cr, Face face, double size, const std::string& text, double cx,
                     double cy);

}  // namespace art
