// SPDX-License-Identifier: MIT
// Loading pictures from the package: found by name in any letter case, copied top row first
// without the bitmap's row padding, and masks taken from the blue channel.
#include <gtest/gtest.h>

#include "render/decoded_image.h"
#include "render_fixture.h"

namespace {

using render_test::EncodePng;
using render_test::TestPackage;

// A picture whose every pixel tells its place: red = x * 10, green = y * 20, blue = 7.
std::vector<uint8_t> Telling(int width, int height) {
  // Bytes go in red, green, blue order here, the reverse of the blue-first order the loaded
  // picture is checked in.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    // Both products must fit a byte to tell places apart: red is distinct up to column 25 and
    // green up to row 12. The 17 x 3 picture below reaches only 160 and 40.
    for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {uint8_t(x * 10), uint8_t(y * 20), 7});
  }
  return EncodePng(width, height, rgb);
}

std::vector<uint8_t> Flat(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {red, green, blue});
  return EncodePng(width, height, rgb);
}

// Fills in what most tests here leave alone: no dither and a depth of 24. The default format flag
// 0x80 is what makes Is565() answer 1; with 0 it answers 0.
render::DecodedImage* Load(render::DecodedImage* image, Package* package, const char* name,
                           uint16_t width, uint16_t height, uint8_t maskOnly = 0,
                           int32_t formatFlags = 0x80) {
  return render::LoadImage(image, nullptr, package, name, width, height, formatFlags, 0, 24,
                           maskOnly);
}

TEST(LoadImageTest, RowsComeTopFirstWithoutTheBitmapsPadding) {
  // Seventeen pixels take 51 bytes, and a bitmap pads its rows to a multiple of four, here 52. If
  // the padding byte were copied too, every row after the first would start a byte late and the
  // channel checks would fail.
  TestPackage package({{"Odd.png", Telling(17, 3)}});
  render::DecodedImage image;
  EXPECT_EQ(Load(&image, package.get(), "Odd.png", 17, 3), &image);
  ASSERT_NE(image.pixels24, nullptr);
  EXPECT_EQ(image.Width(), 17);
  EXPECT_EQ(image.Height(), 3);
  EXPECT_EQ(image.bitsPerPixel, 24);
  EXPECT_EQ(image.Is565(), 1);
  // 51 bytes a row: pixel (x, y) at (y * 17 + x) * 3, blue first.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 17; ++x) {
      const uint8_t* p = &image.pixels24[(y * 17 + x) * 3];
      ASSERT_EQ(p[0], 7);
      ASSERT_EQ(p[1], y * 20) << x << "," << y;
      ASSERT_EQ(p[2], x * 10) << x << "," << y;
    }
  }
}

TEST(LoadImageTest, FindsANameInAnotherLetterCaseAndKeepsTheFlagsAsked) {
  TestPackage package({{"Sky.jpg", Flat(4, 4, 1, 2, 3)}});
  render::DecodedImage image;
  // Calls the loader itself, since Load always passes dither 0. Here the format flags are 0 and
  // the dither 1, the opposite of Load's defaults, so a setting that was not carried into the
  // image would show.
  render::LoadImage(&image, nullptr, package.get(), "sKY.JPG", 4, 4, 0, 1, 24, 0);
  EXPECT_NE(image.pixels24, nullptr);
  EXPECT_EQ(image.Is565(), 0);
  EXPECT_EQ(image.dither, 1);
  // A load leaves its package in this global, which is where ReadImageData, having no package
  // argument, looks for the entry's bytes.
  EXPECT_EQ(render::imagePackage, package.get());
}

TEST(LoadImageTest, FailuresLeaveTheImageEmpty) {
  std::vector<uint8_t> broken = Flat(4, 4, 1, 2, 3);
  // Cut to half its length, the entry is still found by name, so the failure comes in decoding and
  // not in the lookup.
  broken.resize(broken.size() / 2);
  TestPackage package({{"Good.png", Flat(4, 4, 1, 2, 3)}, {"Broken.png", broken}});
  struct Case {
    const char* name;
    uint16_t width, height;
  };
  for (const Case& c : {Case{"Missing.png", 4, 4}, Case{"Broken.png", 4, 4}, Case{"Good.png", 0, 4},
                        Case{"Good.png", 4, 0}}) {
    SCOPED_TRACE(c.name);
    // The colour and the mask load must both leave nothing behind. Each turn gets a fresh image,
    // so a null pointer is never left over from the turn before.
    for (uint8_t maskOnly : {0, 1}) {
      render::DecodedImage image;
      Load(&image, package.get(), c.name, c.width, c.height, maskOnly);
      EXPECT_EQ(image.pixels24, nullptr);
      EXPECT_EQ(image.AlphaBytes(), nullptr);
      EXPECT_EQ(image.DisplayPixels(), nullptr);
    }
  }
  render::DecodedImage image;
  // A null package is a failed load like the others: the image stays empty.
  Load(&image, nullptr, "Good.png", 4, 4);
  EXPECT_EQ(image.pixels24, nullptr);
}

TEST(LoadImageTest, AMaskIsItsBlueChannel) {
  std::vector<uint8_t> rgb(5 * 3, 255);
  // Only the third byte, blue, carries the ramp; red and green stay 255. A mask taken from another
  // channel, or from a mix of them, would not give 0, 60, 120, 180, 240.
  for (int x = 0; x < 5; ++x) rgb[x * 3 + 2] = uint8_t(x * 60);
  TestPackage package(
      {{"Ramp_Alpha.png", EncodePng(5, 1, rgb)}, {"Dark_Alpha.png", Flat(6, 2, 255, 255, 0)}});
  render::DecodedImage ramp;
  Load(&ramp, package.get(), "Ramp_Alpha.png", 5, 1, 1);
  ASSERT_NE(ramp.AlphaBytes(), nullptr);
  EXPECT_EQ(ramp.pixels24, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(ramp.AlphaBytes(), ramp.AlphaBytes() + 5),
            (std::vector<uint8_t>{0, 60, 120, 180, 240}));

  // Blue 0 everywhere: wholly transparent, whatever its red and green.
  render::DecodedImage dark;
  Load(&dark, package.get(), "Dark_Alpha.png", 6, 2, 1);
  ASSERT_NE(dark.AlphaBytes(), nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(dark.AlphaBytes()[i], 0);
}

TEST(LoadImageTest, APictureOfAnotherSizeIsBroughtToTheSizeAsked) {
  // 10 x 5 becomes 25 x 12, so the factors are 2.5 and 2.4, neither whole nor equal. With one flat
  // colour the expected pixel does not depend on how neighbours are mixed, and the last pixel,
  // index 299, shows that the picture is filled to its end.
  TestPackage package({{"Small.png", Flat(10, 5, 200, 100, 50)}});
  render::DecodedImage image;
  Load(&image, package.get(), "Small.png", 25, 12);
  ASSERT_NE(image.pixels24, nullptr);
  const uint8_t* last = &image.pixels24[(25 * 12 - 1) * 3];
  EXPECT_EQ(last[0], 50);
  EXPECT_EQ(last[1], 100);
  EXPECT_EQ(last[2], 200);
}

TEST(LoadImageTest, TheReadCallbackReadsTheEntryAndNothingForNoEntry) {
  TestPackage package({{"Bytes.bin", {1, 2, 3, 4, 5}}});
  // Must be set before the reads below, which name only an entry and take the package from here.
  render::imagePackage = package.get();
  const uint32_t entry = FindEntry(package.get(), "Bytes.bin");
  uint8_t buffer[4] = {};
  EXPECT_EQ(render::ReadImageData(buffer, 4, 0), 0u);
  // The entry keeps its read position between calls: five bytes through a buffer of four come as
  // 4, then 1, then 0 at the end.
  EXPECT_EQ(render::ReadImageData(buffer, 4, entry), 4u);
  EXPECT_EQ(buffer[3], 4);
  EXPECT_EQ(render::ReadImageData(buffer, 4, entry), 1u);
  EXPECT_EQ(buffer[0], 5);
  EXPECT_EQ(render::ReadImageData(buffer, 4, entry), 0u);
  // The global outlives this test's package, so it is cleared and not left pointing at it.
  render::imagePackage = nullptr;
}

}  // namespace
