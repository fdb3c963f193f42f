// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace art {

ArtFonts Fonts;

namespace {

constexpr const char* kFamily = "DejaVu Sans";

// The library outlives every face; it is left to the end of the process.
struct FreeTypeState {
  FT_Library library = nullptr;
};
FreeTypeState FreeType;

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The file of the family's bold face as fontconfig finds it. Fontconfig offers its nearest
// font for any name, so anything but the family itself counts as missing: another face would
// change every caption's size. The search has a configuration of its own, destroyed after the
// one look-up, so that nothing of fontconfig outlives it.
std::string FindBoldFace() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) throw std::runtime_error("fontconfig cannot load its configuration");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
  if (pattern == nullptr) {
    FcConfigDestroy(config);
    throw std::runtime_error("fontconfig cannot read a font name");
  }
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  std::string family;
  int weight = 0;
  FcChar8* value = nullptr;
  if (match != nullptr) {
    if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
      file = reinterpret_cast<const char*>(value);
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
      family = reinterpret_cast<const char*>(value);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternDestroy(match);
  }
  FcConfigDestroy(config);
  if (file.empty() || family != kFamily || weight < FC_WEIGHT_BOLD) {
    throw std::runtime_error(std::string("the font \"") + kFamily +
                             " Bold\" is not installed (fontconfig offers \"" +
                             (file.empty() ? "nothing" : file) +
                             "\"); on Debian it comes with fonts-dejavu-core");
  }
  return file;
}

// Cairo keeps the FreeType face in its font caches, so the face is freed when Cairo lets go.
cairo_font_face_t* LoadFace(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(FreeType.library, path.c_str(), 0, &face) != 0) {
    throw std::runtime_error("cannot load the font \"" + path + "\"");
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    throw std::runtime_error("cannot hand the font \"" + path + "\" to Cairo");
  }
  return cairoFace;
}

}  // namespace

void LoadFonts() {
  if (!FreeType.library && FT_Init_FreeType(&FreeType.library) != 0) {
    throw std::runtime_error("cannot start FreeType");
  }
  Fonts.bold = LoadFace(FindBoldFace());
}

void ReleaseFonts() {
  cairo_font_face_destroy(Fonts.bold);
  Fonts = ArtFonts{};
}

cairo_text_extents_t MeasureText(cairo_t* cr, double size, const std::string& text) {
  cairo_set_font_face(cr, Fonts.bold);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents;
}

void CentredTextPath(cairo_t* cr, double size, const std::string& text, double cx, double cy,
                     double squeeze) {
  const cairo_text_extents_t e = MeasureText(cr, size, text);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, squeeze, 1.0);
  cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
  cairo_text_path(cr, text.c_str());
  cairo_restore(cr);
}

}  // namespace art
