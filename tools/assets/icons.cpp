// SPDX-License-Identifier: MIT
// The program's icons: a little sky-blue board with a red X and a blue O, in the marks' style.
// Drawn afresh at every size, with lines never thinner than a pixel so the small ones stay crisp.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "asset_folder.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

// The desktop's sizes, and the web page's (192 and 512, as app launchers ask for).
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256, 192, 512};
// A maskable icon is cut to any shape inside its square: the whole square is background and
// the icon stands within the central circle of 80 %.
constexpr int kMaskableSize = 512;
constexpr double kMaskableSafe = 0.8;
constexpr double kDesign = 64;  // the icon is designed on a 64-unit square

// The icon drawn size pixels wide at the context's origin.
void DrawIcon(cairo_t* cr, double size) {
  cairo_save(cr);
  const double scale = size / kDesign;
  const double pixel = 1 / scale;  // one device pixel in design units
  cairo_scale(cr, scale, scale);
  const auto width = [&](double units) { return std::max(units, pixel); };

  const auto tile = [](cairo_t* c) { RoundedRect(c, 3, 3, 58, 58, 12); };
  StrokeOutline(cr, tile, width(1.6) / 2 + 0.4);
  FillWith(cr, tile, [&] { VerticalGradient(cr, 3, 61, Hex(0x7CC4F8), Hex(0x3B8FE0)); });
  Sheen(cr, tile, 18, 10, 34, 0.35);

  // At the smallest size a grid would only blur: there the X and the O stand side by side.
  const bool tiny = size <= 16;
  if (!tiny) {
    cairo_save(cr);
    for (double at : {23.0, 41.0}) {
      cairo_move_to(cr, at, 10);
      cairo_line_to(cr, at, 54);
      cairo_move_to(cr, 10, at);
      cairo_line_to(cr, 54, at);
    }
    SetColour(cr, palette::Outline, 0.6);
    cairo_set_line_width(cr, width(3.4));
    cairo_stroke_preserve(cr);
    SetColour(cr, palette::Cream);
    cairo_set_line_width(cr, width(2.0));
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  const Point xAt = tiny ? Point{19, 32} : Point{13.5, 13.5};
  const Point oAt = tiny ? Point{45, 32} : Point{32, 32};
  const double reach = tiny ? 9.0 : 5.0;
  const double stroke = tiny ? 7.0 : 4.0;
  const double rim = width(tiny ? 3.0 : 2.2);
  const auto cross = [&](cairo_t* c) {
    cairo_move_to(c, xAt.x - reach, xAt.y - reach);
    cairo_line_to(c, xAt.x + reach, xAt.y + reach);
    cairo_move_to(c, xAt.x + reach, xAt.y - reach);
    cairo_line_to(c, xAt.x - reach, xAt.y + reach);
  };
  const auto ring = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, oAt.x, oAt.y, reach + (tiny ? 0.5 : 1.0), 0, 2 * M_PI);
  };
  cairo_save(cr);
  for (const auto& [mark, colour] :
       {std::pair{PathFunction(cross), palette::Coral}, std::pair{PathFunction(ring), palette::Royal}}) {
    mark(cr);
    SetColour(cr, palette::Outline);
    cairo_set_line_width(cr, stroke + rim);
    cairo_stroke(cr);
    mark(cr);
    SetColour(cr, Lighter(colour, 0.1));
    cairo_set_line_width(cr, stroke);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_restore(cr);
}

Pixels Icon(int size) {
  Canvas canvas(size, size);
  DrawIcon(canvas.cr(), size);
  return Rgba(canvas);
}

Pixels MaskableIcon(int size) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, size, size);
  SetColour(cr, Hex(0x3B8FE0));
  cairo_fill(cr);
  // The tile's own corners lie outside the circle that a mask always keeps.
  const double inner = size * kMaskableSafe * 0.9;
  cairo_translate(cr, (size - inner) / 2, (size - inner) / 2);
  DrawIcon(cr, inner);
  return Rgba(canvas);
}

// The Windows icon file: the desktop's PNGs of 16 to 256 pixels, each kept whole as PNG, which
// icon files have allowed at every size since Windows Vista.
std::vector<uint8_t> IconFile(const AssetFolder& folder) {
  auto put16 = [](std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&put16](std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
  };
  std::vector<std::vector<uint8_t>> images;
  std::vector<int> sizes;
  for (int size : kIconSizes) {
    if (size > 256) continue;
    const std::string path = folder.path + "/korvane-" + std::to_string(size) + ".png";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path);
    images.push_back(std::move(bytes));
    sizes.push_back(size);
  }
  std::vector<uint8_t> ico;
  put16(ico, 0);  // reserved
  put16(ico, 1);  // an icon, not a cursor
  put16(ico, uint32_t(images.size()));
  uint32_t offset = 6 + 16 * uint32_t(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    ico.push_back(uint8_t(sizes[i] & 0xFF));  // 256 is written as 0
    ico.push_back(uint8_t(sizes[i] & 0xFF));
    ico.push_back(0);  // no palette
    ico.push_back(0);
    put16(ico, 1);   // planes
    put16(ico, 32);  // bits per pixel
    put32(ico, uint32_t(images[i].size()));
    put32(ico, offset);
    offset += uint32_t(images[i].size());
  }
  for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());
  return ico;
}

}  // namespace

void DrawIcons(const AssetFolder& folder) {
  for (int size : kIconSizes) folder.Png("korvane-" + std::to_string(size) + ".png", Icon(size));
  folder.Bytes("korvane.ico", IconFile(folder));
  folder.Png("korvane-maskable-" + std::to_string(kMaskableSize) + ".png",
             MaskableIcon(kMaskableSize));
}

}  // namespace art
