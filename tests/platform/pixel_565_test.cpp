// SPDX-License-Identifier: MIT
// A frame pixel widened to 8-bit colour and packed again is the same pixel, in both display
// formats; full channels widen to 255 and empty ones to 0, so white and black stay exact in
// every picture.
#include <gtest/gtest.h>

#include "platform/pixel_565.h"

namespace {

using platform::Pack;
using platform::Rgb8;

TEST(Pixel565, EveryPixelSurvivesWideningAndPackingInBothFormats) {
  for (uint32_t pixel = 0; pixel < 0x10000; ++pixel) {
    const Rgb8 wide = platform::Widen565(pixel);
    ASSERT_EQ(Pack(wide.red, wide.green, wide.blue, true), pixel) << "5-6-5 pixel " << pixel;
    if (pixel < 0x8000) {
      const Rgb8 narrow = platform::Widen555(pixel);
      ASSERT_EQ(Pack(narrow.red, narrow.green, narrow.blue, false), pixel)
          << "5-5-5 pixel " << pixel;
    }
  }
}

struct ColourCase {
  uint32_t pixel;
  bool is565;
  Rgb8 colour;
};

class PixelColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PixelColourTest, ChannelsLandInTheirPlaces) {
  const ColourCase& c = GetParam();
  const Rgb8 wide = c.is565 ? platform::Widen565(c.pixel) : platform::Widen555(c.pixel);
  EXPECT_EQ(wide.red, c.colour.red) << c.pixel;
  EXPECT_EQ(wide.green, c.colour.green) << c.pixel;
  EXPECT_EQ(wide.blue, c.colour.blue) << c.pixel;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelColourTest,
    ::testing::Values(ColourCase{0xFFFF, true, {255, 255, 255}}, ColourCase{0, true, {0, 0, 0}},
                      ColourCase{0xF800, true, {255, 0, 0}}, ColourCase{0x07E0, true, {0, 255, 0}},
                      ColourCase{0x001F, true, {0, 0, 255}},
                      // Level 4 of 31 is 33, not 32: the top bits repeat below.
                      ColourCase{0x2000, true, {33, 0, 0}}, ColourCase{0x0020, true, {0, 4, 0}},
                      ColourCase{0x7FFF, false, {255, 255, 255}},
                      ColourCase{0x7C00, false, {255, 0, 0}},
                      ColourCase{0x03E0, false, {0, 255, 0}}));

TEST(Pixel565, PackingKeepsEachChannelsTopBits) {
  EXPECT_EQ(Pack(0xFF, 0, 0, true), 0xF800);
  EXPECT_EQ(Pack(0, 0xFF, 0, true), 0x07E0);
  EXPECT_EQ(Pack(0, 0, 0xFF, true), 0x001F);
  EXPECT_EQ(Pack(0x07, 0x03, 0x07, true), 0);  // below a step, a channel is dropped
  EXPECT_EQ(Pack(0, 0xFF, 0, false), 0x03E0);
  EXPECT_EQ(Pack(0, 0x04, 0, true), 0x0020);
  EXPECT_EQ(Pack(0, 0x04, 0, false), 0);  // five bits of green lose what six keep
}

}  // namespace
