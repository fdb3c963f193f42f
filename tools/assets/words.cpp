// SPDX-License-Identifier: MIT
// "Words.png": the heading and the three row labels of the selection screen, each inside the
// rectangle the game cuts it from.
#include <algorithm>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "fonts.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kWordsWidth = 205;
constexpr int kWordsHeight = 65;

struct Box {
  double x, y, w, h;
};

constexpr Box kTitleBox{0, 0, 196, 32};
// The game shows the title at x 20, so its box's middle is 2 px left of the screen's.
constexpr double kTitleShift = 2;
// Where a caption stands in the height its box leaves over: 0.5 the middle, 1 the foot.
constexpr double kFoot = 1;
constexpr Box kMarkOneBox{93, 36, 30, 26};
constexpr Box kMarkTwoBox{56, 37, 34, 25};
constexpr Box kBackgroundBox{1, 36, 53, 21};

// Fits text into the box less its outline and shadow, and adds it to the path.
struct Fitted {
  double size, x, y;
};

Fitted FitText(cairo_t* cr, const std::string& text, Box box, double outline, double shadow,
               double maxSize, double lower) {
  const cairo_text_extents_t unit = MeasureText(cr, 100, text);
  const double room = 2 * outline + 0.6;
  const double size = std::min({maxSize, 100 * (box.w - room - shadow) / unit.width,
                                100 * (box.h - room - shadow) / unit.height});
  const double scale = size / 100;
  const double x = box.x + (box.w - shadow - unit.width * scale) / 2 - unit.x_bearing * scale;
  const double y = box.y + room / 2 + (box.h - room - shadow - unit.height * scale) * lower -
                   unit.y_bearing * scale;
  return {size, x, y};
}

// One caption: a soft navy shadow, the navy ring, then each letter in its own colour.
void Caption(cairo_t* cr, const std::string& text, Box box, double outline, double shadow,
             double maxSize, const std::vector<Rgb>& colours, double shift = 0, double lower = 0.5) {
  Fitted fit = FitText(cr, text, box, outline, shadow, maxSize, lower);
  fit.x += shift;
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  cairo_clip(cr);
  cairo_set_font_face(cr, Fonts.bold);
  cairo_set_font_size(cr, fit.size);
  const auto whole = [&](cairo_t* c) {
    cairo_move_to(c, fit.x, fit.y);
    cairo_text_path(c, text.c_str());
  };
  cairo_save(cr);
  cairo_translate(cr, shadow, shadow);
  cairo_new_path(cr);
  whole(cr);
  SetColour(cr, palette::Outline, 0.4);
  cairo_set_line_width(cr, outline * 2);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  StrokeOutline(cr, whole, outline);

  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  const double top = fit.y + e.y_bearing;
  const double bottom = fit.y + e.y_bearing + e.height;
  double x = fit.x;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string letter(1, text[i]);
    cairo_text_extents_t le;
    cairo_text_extents(cr, letter.c_str(), &le);
    const Rgb colour = colours[i % colours.size()];
    const auto glyph = [&](cairo_t* c) {
      cairo_move_to(c, x, fit.y);
      cairo_text_path(c, letter.c_str());
    };
    FillWith(cr, glyph, [&] { VerticalGradient(cr, top, bottom, Lighter(colour, 0.45), colour); });
    x += le.x_advance;
  }
  // A gloss over the upper half of every letter.
  cairo_new_path(cr);
  whole(cr);
  cairo_clip(cr);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, top, 0, (top + bottom) / 2);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
  cairo_set_source(cr, gloss);
  cairo_paint(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);
}

}  // namespace

void DrawWords(const AssetFolder& folder) {
  Canvas canvas(kWordsWidth, kWordsHeight);
  cairo_t* cr = canvas.cr();
  using namespace palette;
  Caption(cr, "Korvane", kTitleBox, 2.0, 1.6, 60,
          {Coral, Tangerine, Sun, Leaf, Royal, Lilac, Coral}, kTitleShift);
  // The mark labels' boxes end just above the middle of their 50-pixel rows, so their text sits
  // at the foot of the box, as near that middle as it can.
  Caption(cr, "P1", kMarkOneBox, 1.4, 1.0, 22, {Coral}, 0, kFoot);
  Caption(cr, "P2", kMarkTwoBox, 1.4, 1.0, 22, {Royal}, 0, kFoot);
  Caption(cr, "Scene", kBackgroundBox, 1.3, 1.0, 16, {Sun});
  folder.MaskedPng("Words.png", "Words_Alpha.png", canvas);
}

}  // namespace art
