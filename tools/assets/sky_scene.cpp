// SPDX-License-Identifier: MIT
// A bright day sky: deep blue overhead fading to a pale horizon, a soft sun in the corner and
// a few puffy clouds drifting along the sides.
#include <cmath>

#include "palette.h"
#include "prng.h"
#include "scenes.h"
#include "shapes.h"

namespace art {

namespace {

struct Cloud {
  double x, y, size, alpha;
};

// A cloud: a flat-bottomed heap of round puffs, white on top and faintly blue underneath.
void PaintCloud(cairo_t* cr, const Cloud& cloud, Prng& random) {
  const double s = cloud.size;
  cairo_save(cr);
  cairo_push_group(cr);
  // The flat underside: nothing of the heap below its base line.
  cairo_rectangle(cr, cloud.x - 3 * s, cloud.y - 3 * s, 6 * s, 3.3 * s);
  cairo_clip(cr);
  const int puffs = 6;
  for (int i = 0; i < puffs; ++i) {
    const double t = static_cast<double>(i) / (puffs - 1);
    const double px = cloud.x + (t - 0.5) * 2.4 * s + random.Signed() * 0.15 * s;
    const double rise = std::sin(M_PI * t);
    const double r = s * (0.38 + 0.42 * rise) * random.Range(0.9, 1.1);
    const double py = cloud.y - rise * 0.45 * s;
    cairo_new_sub_path(cr);
    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
  }
  cairo_clip_preserve(cr);
  VerticalGradient(cr, cloud.y - 1.2 * s, cloud.y + 0.3 * s, palette::White, Hex(0xD3E6F7));
  cairo_fill(cr);
  // A soft shine along the top of the heap.
  cairo_pattern_t* shine =
      cairo_pattern_create_radial(cloud.x - 0.4 * s, cloud.y - 0.9 * s, 0, cloud.x - 0.4 * s,
                                  cloud.y - 0.9 * s, 1.3 * s);
  cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.7);
  cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
  cairo_set_source(cr, shine);
  cairo_paint(cr);
  cairo_pattern_destroy(shine);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, cloud.alpha);
  cairo_restore(cr);
}

}  // namespace

void PaintSky(cairo_t* cr) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kScreenHeight);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.25, 0.58, 0.91);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.50, 0.76, 0.96);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.80, 0.91, 0.99);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  // The sun's glow, then its disc, tucked into the top corner.
  cairo_pattern_t* glow = cairo_pattern_create_radial(226, 16, 8, 226, 16, 110);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.97, 0.80, 0.85);
  cairo_pattern_add_color_stop_rgba(glow, 0.35, 1.0, 0.95, 0.78, 0.30);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.95, 0.78, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_arc(cr, 226, 16, 22, 0, 2 * M_PI);
  LitGradient(cr, 222, 12, 24, Hex(0xFFFBEA), Hex(0xFFE58A));
  cairo_fill(cr);

  Prng random(0x5EED0001);
  const Cloud clouds[] = {
      {18, 92, 24, 0.95},  {214, 150, 20, 0.9}, {30, 222, 17, 0.8},
      {206, 262, 26, 0.9}, {120, 338, 46, 0.95}, {-8, 318, 30, 0.95},
      {250, 330, 30, 0.95}, {150, 70, 9, 0.55},
  };
  for (const Cloud& cloud : clouds) PaintCloud(cr, cloud, random);
}

}  // namespace art
