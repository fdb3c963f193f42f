// SPDX-License-Identifier: MIT
// The selection screen's mode buttons and Start button, the close button and the back button.
// Mode buttons have no mask: they are solid boxes whose corners are cut to whole pixels, and
// their selected look is a warm lit yellow against the unselected look's quiet grey-blue.
#include <algorithm>
#include <cmath>
#include <string>

#include "asset_folder.h"
#include "fonts.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kModeWidth = 47;
constexpr int kModeHeight = 24;

struct ModeLook {
  Rgb border, top, bottom, text, shine;
};

const ModeLook kSelected{palette::Outline, Hex(0xFFF1A8), Hex(0xFFA928), palette::Outline,
                         palette::White};
// The unselected caption is near the outline's navy: a locked mode shows this look at a third of
// its strength over the background, and a slate caption then all but vanishes at 1x.
const ModeLook kDeselected{palette::Slate, Hex(0xEEF3FA), Hex(0xBCCADD), Hex(0x22304F),
                           palette::White};

Pixels ModeButton(const std::string& caption, const ModeLook& look) {
  Canvas canvas(kModeWidth, kModeHeight);
  cairo_t* cr = canvas.cr();
  RoundedRect(cr, 0, 0, kModeWidth, kModeHeight, 5);
  SetColour(cr, look.border);
  cairo_fill(cr);
  RoundedRect(cr, 1.2, 1.2, kModeWidth - 2.4, kModeHeight - 2.4, 4);
  VerticalGradient(cr, 1, kModeHeight - 1, look.top, look.bottom);
  cairo_fill(cr);
  // A light line under the top edge gives the box its bevel.
  cairo_move_to(cr, 4, 2.2);
  cairo_line_to(cr, kModeWidth - 4, 2.2);
  SetColour(cr, look.shine, 0.7);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);

  const double room = kModeWidth - 7;
  // Condensed letters, one size for all captions unless one needs to be smaller to fit.
  constexpr double kSqueeze = 0.84;
  const cairo_text_extents_t unit = MeasureText(cr, 100, caption);
  const double size = std::min(10.8, 100 * room / (unit.width * kSqueeze));
  CentredTextPath(cr, size, caption, kModeWidth / 2.0, kModeHeight / 2.0 + 0.5, kSqueeze);
  SetColour(cr, look.text);
  cairo_fill(cr);
  return Cutout(canvas);
}

void StartButton(const AssetFolder& folder) {
  Canvas canvas(100, 50);
  cairo_t* cr = canvas.cr();
  const auto pill = [](cairo_t* c) { RoundedRect(c, 4, 4, 90, 40, 18); };
  cairo_save(cr);
  cairo_translate(cr, 2, 3);
  pill(cr);
  SetColour(cr, palette::Outline, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  StrokeOutline(cr, pill, 1.8);
  FillWith(cr, pill, [&] { VerticalGradient(cr, 4, 44, Hex(0x8EE07A), Hex(0x2E9A45)); });
  cairo_save(cr);
  RoundedRect(cr, 10, 6.5, 78, 16, 8);
  VerticalGradient(cr, 6.5, 22.5, Hex(0xFFFFFF), Hex(0xB8F0A8));
  cairo_clip(cr);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 6.5, 0, 22.5);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.65);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, gloss);
  cairo_paint(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);
  const auto word = [](cairo_t* c) { CentredTextPath(c, 21, "Start", 49, 24.5); };
  StrokeOutline(cr, word, 1.6);
  FillWith(cr, word, [&] { VerticalGradient(cr, 15, 33, palette::White, Hex(0xFFF3B0)); });
  folder.MaskedPng("Start.png", "StartA.png", canvas);
}

void CloseButton(const AssetFolder& folder) {
  Canvas canvas(17, 17);
  cairo_t* cr = canvas.cr();
  const auto disc = [](cairo_t* c) { cairo_arc(c, 8.5, 8.5, 7.2, 0, 2 * M_PI); };
  StrokeOutline(cr, disc, 0.9);
  FillWith(cr, disc, [&] { LitGradient(cr, 6.5, 5.5, 10, Hex(0xFF9A90), Hex(0xE0393F)); });
  cairo_move_to(cr, 5.6, 5.6);
  cairo_line_to(cr, 11.4, 11.4);
  cairo_move_to(cr, 11.4, 5.6);
  cairo_line_to(cr, 5.6, 11.4);
  SetColour(cr, palette::White);
  cairo_set_line_width(cr, 2.1);
  cairo_stroke(cr);
  folder.MaskedPng("XButton.png", "XButtonA.png", canvas);
}

void BackButton(const AssetFolder& folder) {
  Canvas canvas(36, 22);
  cairo_t* cr = canvas.cr();
  const auto pill = [](cairo_t* c) { RoundedRect(c, 1.5, 1.5, 33, 19, 8); };
  StrokeOutline(cr, pill, 1.1);
  FillWith(cr, pill, [&] { VerticalGradient(cr, 1.5, 20.5, Hex(0x8DB6FF), Hex(0x2F62E0)); });
  Sheen(cr, pill, 12, 4, 14, 0.5);
  // A fat arrow pointing back.
  const auto arrow = [](cairo_t* c) {
    cairo_move_to(c, 8.5, 11);
    cairo_line_to(c, 16, 5);
    cairo_line_to(c, 16, 8.6);
    cairo_line_to(c, 27, 8.6);
    cairo_line_to(c, 27, 13.4);
    cairo_line_to(c, 16, 13.4);
    cairo_line_to(c, 16, 17);
    cairo_close_path(c);
  };
  StrokeOutline(cr, arrow, 0.8);
  FillWith(cr, arrow, [&] { SetColour(cr, palette::White); });
  folder.MaskedPng("BackButton.png", "BackButton_Alpha.png", canvas);
}

}  // namespace

void DrawButtons(const AssetFolder& folder) {
  const std::pair<const char*, const char*> modes[] = {
      {"2-Player", "2 Players"}, {"Easy", "Easy"}, {"Medium", "Medium"}, {"Hard", "Hard"}};
  for (const auto& [file, caption] : modes) {
    folder.Png(std::string(file) + "_Selected.png", ModeButton(caption, kSelected));
    folder.Png(std::string(file) + "_Deselected.png", ModeButton(caption, kDeselected));
  }
  StartButton(folder);
  CloseButton(folder);
  BackButton(folder);
}

}  // namespace art
