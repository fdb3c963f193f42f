// SPDX-License-Identifier: MIT
// The headless display: memory laid out by any pitches, and the picture it writes of what
// the memory shows.
#include <gtest/gtest.h>

#include "platform/headless/headless_display.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

using platform::headless::DisplayLayout;
using platform::headless::HeadlessDisplay;

// The pitches are byte steps per x and per y, so their signs and sizes decide which way the
// picture runs through memory. A pixel's place is linear in x and y, so its extremes fall on
// corners and checking the four is enough.
TEST(HeadlessDisplayTest, EveryPixelOfEveryLayoutLiesInsideTheMemory) {
  for (auto [xPitch, yPitch] : {std::pair{2, 480}, {2, -480}, {-640, 2}, {640, -2}, {-2, -480}}) {
    HeadlessDisplay display(DisplayLayout{.xPitch = xPitch, .yPitch = yPitch});
    const auto origin = static_cast<std::ptrdiff_t>(display.OriginIndex());
    std::ptrdiff_t high = 0;
    for (int y : {0, 319}) {
      for (int x : {0, 239}) {
        // Halving turns bytes into an index of 16-bit pixels. With pitches 2 and -480, an origin
        // of 76560 puts corner (239, 0) at 76799 and corner (0, 319) at 0.
        const std::ptrdiff_t at = origin + (x * xPitch + y * yPitch) / 2;
        high = std::max(high, at);
        EXPECT_GE(at, 0);
        EXPECT_LT(at, std::ptrdiff_t(display.Memory().size()));
      }
    }
    EXPECT_EQ(display.Memory().size(), size_t(high + 1)) << "no more memory than the pixels need";
  }
}

TEST(HeadlessDisplayTest, BeginDrawGivesNoneWithoutMemoryOrWhileSuspended) {
  HeadlessDisplay display;
  EXPECT_TRUE(display.Open());
  ASSERT_NE(display.BeginDraw(), nullptr);
  display.EndDraw();
  display.Suspend();
  EXPECT_EQ(display.BeginDraw(), nullptr);
  display.Resume();
  EXPECT_NE(display.BeginDraw(), nullptr);
  display.EndDraw();
  display.SetHasMemory(false);
  EXPECT_EQ(display.BeginDraw(), nullptr);
  // Of the four BeginDraw calls two succeed; the refused ones are counted apart and get no
  // EndDraw.
  EXPECT_EQ(display.BeginCount(), 2u);
  EXPECT_EQ(display.RefusedCount(), 2u);
  EXPECT_EQ(display.EndCount(), 2u);

  HeadlessDisplay refusing(DisplayLayout{.opens = false});
  EXPECT_FALSE(refusing.Open());
}

TEST(HeadlessDisplayTest, ReportsItsLayout) {
  // The properties repeat the layout as given, even a depth of 8 bits beside a y pitch of 2 bytes.
  HeadlessDisplay display(DisplayLayout{.xPitch = -640, .yPitch = 2, .bitsPerPixel = 8,
                                        .formatFlags = 0});
  const platform::DisplayProperties p = display.Properties();
  EXPECT_EQ(p.width, 240u);
  EXPECT_EQ(p.height, 320u);
  EXPECT_EQ(p.xPitch, -640);
  EXPECT_EQ(p.yPitch, 2);
  EXPECT_EQ(p.bitsPerPixel, 8u);
  EXPECT_EQ(p.formatFlags, 0u);
}

// Flag 0x80 goes with 5-6-5 pixels and 0 with 5-5-5, so full green is 0x07E0 in one and 0x03E0 in
// the other. In 0x8410 the channels are 16, 32 and 16: 16 of 31 widens to 132, 32 of 63 to 130.
struct ShotCase {
  uint32_t formatFlags;
  uint16_t pixel;
  std::array<uint8_t, 3> rgb;
};

TEST(HeadlessDisplayTest, WritesWhatTheMemoryShowsWithChannelsWidenedToFullRange) {
  korvane_test::TempFolder dir;
  for (const ShotCase& c :
       {ShotCase{0x80, 0xFFFF, {255, 255, 255}}, ShotCase{0x80, 0xF800, {255, 0, 0}},
        ShotCase{0x80, 0x07E0, {0, 255, 0}}, ShotCase{0x80, 0x0841, {8, 8, 8}},
        ShotCase{0x80, 0x8410, {132, 130, 132}}, ShotCase{0, 0x7FFF, {255, 255, 255}},
        ShotCase{0, 0x7C00, {255, 0, 0}}, ShotCase{0, 0x03E0, {0, 255, 0}},
        ShotCase{0, 0x4210, {132, 132, 132}}}) {
    SCOPED_TRACE(c.pixel);
    // Bottom-up memory: the picture must still come out top row first.
    HeadlessDisplay display(DisplayLayout{.yPitch = -480, .formatFlags = c.formatFlags});
    display.SetPixel(10, 20, c.pixel);
    const std::string path = dir.Path("shot.png");
    ASSERT_EQ(display.WritePng(path), "");
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = korvane_test::DecodePngFile(path, &width, &height);
    ASSERT_EQ(width, 240);
    ASSERT_EQ(height, 320);
    // Row 20, column 10 at three bytes a pixel is offset 14430. A picture written upside down
    // would have the pixel in row 299 and black here.
    const uint8_t* p = &rgb[(20 * 240 + 10) * 3];
    EXPECT_EQ((std::array<uint8_t, 3>{p[0], p[1], p[2]}), c.rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
  }
}

TEST(HeadlessDisplayTest, WritingToAFolderThatIsMissingFails) {
  HeadlessDisplay display;
  EXPECT_NE(display.WritePng("/nonexistent-folder/shot.png"), "");
}

}  // namespace
