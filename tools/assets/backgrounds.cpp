// SPDX-License-Identifier: MIT
// The three full-screen backgrounds and their 50 x 50 thumbnails, the same scenes in a rounded
// tile. The thumbnails keep a black margin, which the game leaves transparent, so the selection
// ring shows round the tile.
#include "asset_folder.h"
#include "palette.h"
#include "scenes.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kThumbSize = 50;
constexpr double kThumbMargin = 2.0;

struct Scene {
  const char* name;
  void (*paint)(cairo_t*);
  double thumbTop;  // the square of the screen the thumbnail shows starts at this y
};

const Scene kScenes[] = {
    {"Sky", PaintSky, 0},
    {"Ocean", PaintOcean, 80},
    {"Sand", PaintSand, 0},
};

Pixels Thumbnail(const Scene& scene) {
  Canvas canvas(kThumbSize, kThumbSize);
  cairo_t* cr = canvas.cr();
  const double side = kThumbSize - 2 * kThumbMargin;
  const auto tile = [&](cairo_t* c) { RoundedRect(c, kThumbMargin, kThumbMargin, side, side, 6); };
  cairo_save(cr);
  tile(cr);
  cairo_clip(cr);
  cairo_translate(cr, kThumbMargin, kThumbMargin);
  cairo_scale(cr, side / kScreenWidth, side / kScreenWidth);
  cairo_translate(cr, 0, -scene.thumbTop);
  scene.paint(cr);
  cairo_restore(cr);
  // A navy rim with a thin light bevel inside it.
  cairo_save(cr);
  RoundedRect(cr, kThumbMargin + 0.5, kThumbMargin + 0.5, side - 1, side - 1, 5.5);
  SetColour(cr, palette::Outline);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  RoundedRect(cr, kThumbMargin + 1.7, kThumbMargin + 1.7, side - 3.4, side - 3.4, 4.5);
  SetColour(cr, palette::White, 0.45);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
  return Cutout(canvas);
}

}  // namespace

void DrawBackgrounds(const AssetFolder& folder) {
  for (const Scene& scene : kScenes) {
    Canvas screen(kScreenWidth, kScreenHeight);
    scene.paint(screen.cr());
    folder.Jpeg(std::string(scene.name) + ".jpg", Opaque(screen));
    folder.Jpeg(std::string(scene.name) + "_thumb.jpg", Thumbnail(scene), 100);
  }
}

}  // namespace art
