// SPDX-License-Identifier: MIT
// The animated mark strips with their masks, and the small stills of the turn indicators.
#include <string>
#include <vector>

#include "asset_folder.h"
#include "marks.h"

namespace art {

namespace {

constexpr int kFrameSize = 50;
constexpr int kSmallSize = 25;
// The small stills are half size; a thicker ring keeps them as bold as the big marks, except
// where many small parts would drown in navy.
constexpr double kSmallOutline = 2.3;
constexpr double kSmallBusyOutline = 1.9;

struct MarkTheme {
  const char* name;
  int frames;
  void (*draw)(cairo_t*, const MarkLook&);
  double stillPhase;
  double smallOutline;
};

const MarkTheme kThemes[] = {
    {"X_Spinning", 10, DrawSpinningX, 0.0, kSmallOutline},
    {"Starfish", 20, DrawStarfish, 0.0, kSmallOutline},
    {"Scorpion", 20, DrawScorpion, 0.25, kSmallBusyOutline},
    {"O_Spinning", 10, DrawSpinningO, 0.0, kSmallOutline},
    {"Clam", 10, DrawClam, 0.5, kSmallOutline},
    {"Cactus", 20, DrawCactus, 0.0, kSmallOutline},
};

}  // namespace

void DrawMarks(const AssetFolder& folder) {
  for (const MarkTheme& theme : kThemes) {
    std::vector<Pixels> colours;
    std::vector<Pixels> masks;
    for (int k = 0; k < theme.frames; ++k) {
      Canvas canvas(kFrameSize, kFrameSize);
      theme.draw(canvas.cr(), MarkLook{static_cast<double>(k) / theme.frames, 1.4, false});
      colours.push_back(MaskedColour(canvas));
      masks.push_back(AlphaMask(canvas));
    }
    const std::string name = theme.name;
    folder.Png(name + ".png", Strip(colours));
    folder.Png(name + "_Alpha.png", Strip(masks));

    // A shade under half size, so the thicker ring keeps inside the 25-pixel square.
    Canvas small(kSmallSize, kSmallSize);
    cairo_translate(small.cr(), kSmallSize / 2.0, kSmallSize / 2.0);
    cairo_scale(small.cr(), 0.47, 0.47);
    cairo_translate(small.cr(), -kFrameSize / 2.0, -kFrameSize / 2.0);
    theme.draw(small.cr(), MarkLook{theme.stillPhase, theme.smallOutline, true});
    folder.MaskedPng("Small_" + name + ".png", "Small_" + name + "_Alpha.png", small);
  }
}

}  // namespace art
