// SPDX-License-Identifier: MIT
// A drawing works on eight pixels at a time; whatever the mix of alpha values, fades, pixel
// layouts, widths and clipping, every pixel and every mark comes out as the rule for one pixel
// says: alpha 0 or below the fade leaves it alone, k = alpha - fade, 255 copies, else blends.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/back_buffer.h"
#include "render/sprite.h"
#include "render_fixture.h"
#include "support/pixels.h"

namespace {

using render::BackBuffer;
using render::DirtyMap;
using render::kFrameHeight;
using render::kFrameWidth;

uint32_t Spread(uint32_t b8, uint32_t s8, uint32_t k) { return (b8 * (255 - k) + s8 * k) / 255; }

uint16_t BlendByRule(uint16_t b, uint16_t s, uint32_t k, bool is565) {
  if (is565) {
    const uint32_t r = Spread((b >> 8) & 0xF8, (s >> 8) & 0xF8, k);
    const uint32_t g = Spread((b >> 3) & 0xFC, (s >> 3) & 0xFC, k);
    const uint32_t bl = Spread((b << 3) & 0xFF, (s << 3) & 0xFF, k);
    return korvane_test::Pack565(r, g, bl);
  }
  const uint32_t r = Spread((b >> 7) & 0xF8, (s >> 7) & 0xF8, k);
  const uint32_t g = Spread((b >> 2) & 0xF8, (s >> 2) & 0xF8, k);
  const uint32_t bl = Spread((b << 3) & 0xFF, (s << 3) & 0xFF, k);
  return korvane_test::Pack555(r, g, bl);
}

struct DrawCase {
  const char* name;
  bool masked;
  bool is565;
  int width;  // not a whole number of groups, so that every row ends pixel by pixel
  int x;      // negative: clipped at the left, so groups start at odd columns of the picture
};

class DrawRuleTest : public render_test::FrameTest,
                     public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawRuleTest, EveryPixelAndMarkFollowsTheRuleForOnePixel) {
  const DrawCase& c = GetParam();
  constexpr int kHeight = 24, kY = 100;
  std::mt19937 random(7);
  // Runs of each kind of pixel, as pictures have them: clear, solid, black, anything.
  std::vector<uint16_t> colours(static_cast<size_t>(c.width) * kHeight);
  std::vector<uint8_t> alphas(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t kind = (i / 5 + i / 37) % 4;
    colours[i] = kind == 2 ? 0 : static_cast<uint16_t>(random());
    alphas[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(random());
  }
  auto image = render_test::MakeImage16(
      c.width, kHeight, [&](int x, int y) { return colours[y * c.width + x]; }, c.is565);
  auto mask = render_test::MakeMask(c.width, kHeight,
                                    [&](int x, int y) { return alphas[y * c.width + x]; });
  render_test::SpritePtr sprite(render::MakeSprite(
      image.get(), c.masked ? mask.get() : nullptr, BackBuffer, DirtyMap, kFrameWidth,
      kFrameHeight, 0, 0, static_cast<uint16_t>(c.width), kHeight,
      static_cast<uint16_t>(c.width), render::kSameAsSource, render::kSameAsSource));
  ASSERT_NE(sprite, nullptr);

  for (const uint32_t fade : {0u, 1u, 85u, 125u, 170u, 254u, 255u}) {
    SCOPED_TRACE("fade " + std::to_string(fade));
    sprite->Erase();
    FillFrame([](int x, int y) { return static_cast<uint16_t>(x * 977 + y * 31337); });
    for (int i = 0; i < render::kFramePixels; ++i) DirtyMap[i] = static_cast<uint8_t>(i % 3 == 0);
    const std::vector<uint16_t> before(BackBuffer, BackBuffer + render::kFramePixels);
    const std::vector<uint8_t> marksBefore(DirtyMap, DirtyMap + render::kFramePixels);
    sprite->Draw(c.x, kY, static_cast<uint8_t>(fade));
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const int i = y * kFrameWidth + x;
        uint16_t want = before[i];
        uint8_t mark = marksBefore[i];
        const int px = x - c.x, py = y - kY;
        if (px >= 0 && px < c.width && py >= 0 && py < kHeight) {
          const uint16_t s = colours[py * c.width + px];
          const uint32_t a = c.masked ? alphas[py * c.width + px] : (s != 0 ? 255u : 0u);
          if (a != 0 && a >= fade) {
            mark = 1;
            const uint32_t k = a - fade;
            want = k == 255 ? s : BlendByRule(before[i], s, k, c.is565);
          }
        }
        ASSERT_EQ(BackBuffer[i], want) << x << "," << y;
        ASSERT_EQ(DirtyMap[i], mark) << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawRuleTest,
                         ::testing::Values(DrawCase{"masked_565", true, true, 61, 30},
                                           DrawCase{"masked_555", true, false, 61, 30},
                                           DrawCase{"black_is_clear_565", false, true, 61, 30},
                                           DrawCase{"black_is_clear_555", false, false, 61, 30},
                                           DrawCase{"clipped_left", true, true, 45, -3},
                                           DrawCase{"clipped_right", false, true, 45, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
