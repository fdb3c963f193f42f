// SPDX-License-Identifier: MIT
#pragma once
// The one palette of every picture: bright, warm colours with a deep navy for outlines.

namespace art {

struct Rgb {
  double r, g, b;
};

constexpr Rgb Hex(unsigned value) {
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

constexpr Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
constexpr Rgb Lighter(Rgb c, double t) { return Mix(c, Rgb{1, 1, 1}, t); }
constexpr Rgb Darker(Rgb c, double t) { return Mix(c, Rgb{0, 0, 0}, t); }

namespace palette {
constexpr Rgb Outline = Hex(0x1E2A4A);   // every mark, digit and caption is ringed in it
constexpr Rgb Cream = Hex(0xFFF7E6);
constexpr Rgb White = Hex(0xFFFFFF);
constexpr Rgb Coral = Hex(0xFF5B5B);     // the X
constexpr Rgb Tangerine = Hex(0xFF8A2E); // the starfish
constexpr Rgb Sun = Hex(0xFFC83D);
constexpr Rgb Lemon = Hex(0xFFE680);
constexpr Rgb Leaf = Hex(0x5CC45A);      // the cactus
constexpr Rgb Moss = Hex(0x2F8F45);
constexpr Rgb Royal = Hex(0x3D7BFF);     // the O
constexpr Rgb Lilac = Hex(0xE58BD0);     // the clam
constexpr Rgb Pearl = Hex(0xFBF6FF);
constexpr Rgb Cherry = Hex(0xC8364E);    // the scorpion
constexpr Rgb Terracotta = Hex(0xD9733B);
constexpr Rgb Slate = Hex(0x53627F);
constexpr Rgb Mist = Hex(0xD5E0EE);
constexpr Rgb SkyBlue = Hex(0x58AEF2);
constexpr Rgb Sea = Hex(0x1F6BB0);
constexpr Rgb SandGold = Hex(0xF1C77E);
}  // namespace palette

}  // namespace art
