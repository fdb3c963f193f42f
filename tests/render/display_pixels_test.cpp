// SPDX-License-Identifier: MIT
// Conversion of a loaded picture to the display's 16-bit pixels, with and without the
// serpentine error diffusion to 16 levels a channel.
#include <gtest/gtest.h>

#include <vector>

#include "render/decoded_image.h"
#include "render_fixture.h"

namespace {

using render_test::MakeImage24;
using Levels = std::vector<std::vector<int>>;

// The dithered level (a multiple of 17) of the blue channel, told back from its 5 packed bits;
// the 16 levels keep distinct 5-bit values.
int BlueLevel(uint16_t pixel) {
  for (int k = 0; k < 16; ++k) {
    if ((17 * k) >> 3 == (pixel & 0x1F)) return 17 * k;
  }
  return -1;
}

// Dithers a picture whose blue channel is given (green and red 0) and gives back the levels.
Levels DitherBlue(const Levels& blue) {
  const int height = static_cast<int>(blue.size());
  const int width = static_cast<int>(blue[0].size());
  auto image = MakeImage24(width, height, [&](int x, int y) {
    return std::array<uint8_t, 3>{uint8_t(blue[y][x]), 0, 0};
  }, true, true);
  const uint16_t* pixels = image->DisplayPixels();
  Levels levels(height, std::vector<int>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) levels[y][x] = BlueLevel(pixels[y * width + x]);
  }
  return levels;
}

TEST(DisplayPixelsTest, PacksWithoutDitherInBothLayouts) {
  for (bool is565 : {true, false}) {
    auto image = MakeImage24(2, 1, [](int, int) { return std::array<uint8_t, 3>{0x12, 0x34, 0x56}; },
                             is565);
    const uint16_t* pixels = image->DisplayPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[1], is565 ? 0x51A2 : 0x28C2);
    EXPECT_EQ(image->pixels24, nullptr);
    EXPECT_EQ(image->bitsPerPixel, 16);
  }
}

TEST(DisplayPixelsTest, ASecondCallHandsBackTheSamePixels) {
  auto image = MakeImage24(3, 2, [](int x, int) { return std::array<uint8_t, 3>{uint8_t(x * 90), 7, 200}; },
                           true, true);
  const uint16_t* first = image->DisplayPixels();
  const std::vector<uint16_t> copy(first, first + 6);
  EXPECT_EQ(image->DisplayPixels(), first);
  EXPECT_EQ(std::vector<uint16_t>(first, first + 6), copy);
}

TEST(DisplayPixelsTest, AMaskOrAFailedLoadHasNoPixels) {
  auto mask = render_test::MakeMask(4, 4, [](int, int) { return uint8_t{255}; });
  EXPECT_EQ(mask->DisplayPixels(), nullptr);
  EXPECT_NE(mask->AlphaBytes(), nullptr);
  render::DecodedImage empty;
  EXPECT_EQ(empty.DisplayPixels(), nullptr);
}

TEST(DisplayPixelsTest, HalfwayValuesAlternateAndTheNextRowStartsFromItsRightEnd) {
  const Levels levels = DitherBlue(Levels(2, std::vector<int>(8, 128)));
  EXPECT_EQ(levels[0], (std::vector<int>{136, 119, 136, 119, 136, 119, 136, 119}));
  EXPECT_EQ(levels[1], (std::vector<int>{119, 136, 119, 136, 119, 136, 119, 136}));
}

TEST(DisplayPixelsTest, TheEndLevelsStayAndSmallValuesStartTheirRow) {
  struct Case {
    int value;
    std::vector<int> firstRow;
  };
  for (const Case& c : {Case{255, {255, 255, 255, 255, 255}}, Case{0, {0, 0, 0, 0, 0}},
                        Case{8, {0, 17, 0, 17, 0}}, Case{9, {17, 0, 17, 0, 17}}}) {
    const Levels levels = DitherBlue(Levels(3, std::vector<int>(5, c.value)));
    EXPECT_EQ(levels[0], c.firstRow) << c.value;
    if (c.value == 255 || c.value == 0) {
      EXPECT_EQ(levels[1], c.firstRow);
      EXPECT_EQ(levels[2], c.firstRow);
    }
  }
}

TEST(DisplayPixelsTest, AOnePixelColumnPassesOnlyTheShareBelow) {
  // With the whole error passed down, the sixth pixel would become 17.
  const Levels levels = DitherBlue({{121}, {66}, {189}, {242}, {33}, {6}, {240}, {132}});
  Levels expected = {{119}, {68}, {187}, {238}, {34}, {0}, {238}, {136}};
  EXPECT_EQ(levels, expected);
}

TEST(DisplayPixelsTest, ErrorsSpreadInBothDirections) {
  // Levels worked out apart from this code, in single precision step by step.
  const Levels levels = DitherBlue({{231, 238, 231, 97, 94, 243, 95},
                                    {48, 228, 155, 72, 46, 21, 202},
                                    {231, 80, 7, 32, 30, 18, 97}});
  const Levels expected = {{238, 238, 238, 85, 102, 238, 102},
                           {51, 221, 153, 68, 51, 17, 204},
                           {238, 85, 0, 34, 34, 17, 102}};
  EXPECT_EQ(levels, expected);
}

TEST(DisplayPixelsTest, ChannelsAreDitheredApartAndPackedToTheirLevelNumbers) {
  auto image = MakeImage24(1, 1, [](int, int) { return std::array<uint8_t, 3>{8, 128, 9}; },
                           false, true);
  // Levels blue 0, green 136, red 17; in 5-5-5 each keeps its level's top 5 bits.
  EXPECT_EQ(image->DisplayPixels()[0], ((17 >> 3) << 10) | ((136 >> 3) << 5) | 0);
}

}  // namespace
