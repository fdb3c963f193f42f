// SPDX-License-Identifier: MIT
#pragma once
// The three backdrops, painted over the whole 240 x 320 screen. Each is calm in the middle,
// where the board and the selection rows lie, and keeps its detail near the edges.
#include <cairo.h>

namespace art {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

void PaintSky(cairo_t* cr);
void PaintOcean(cairo_t* cr);
void PaintSand(cairo_t* cr);

}  // namespace art
