// SPDX-License-Identifier: MIT
// The focus ring: laid over the frame only on its way to the display, sending only the pixels
// that change there, and leaving the back buffer the game's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/back_buffer.h"
#include "render/focus_outline.h"
#include "render_fixture.h"

namespace {

using render::BackBuffer;
using render::DirtyMap;
using render::kFrameWidth;
using render::OutlineBox;

constexpr uint16_t kUntouched = 0x1234;  // neither ring colour nor a frame pixel here

uint16_t Pattern(int x, int y) { return static_cast<uint16_t>((x * 3 + y * 17) % 0x3000 + 0x4000); }

class FocusOutlineTest : public render_test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    FillFrame(Pattern);
    ASSERT_EQ(render::PresentFrame(), 0);
  }
  void TearDown() override {
    render::SetFocusOutline(std::nullopt);
    render::PresentChanges();
    FrameTest::TearDown();
  }
  // Presents the changes and counts the display pixels the present wrote.
  int PresentAndCountWritten() {
    display->Fill(kUntouched);
    render::PresentChanges();
    int written = 0;
    for (int y = 0; y < render::kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) written += display->Pixel(x, y) != kUntouched;
    }
    return written;
  }
  bool FrameIsTheGamesOwn() {
    for (int y = 0; y < render::kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        if (BackBuffer[y * kFrameWidth + x] != Pattern(x, y)) return false;
      }
    }
    return true;
  }
};

// A ring of three lines around a w x h box.
int RingPixels(int w, int h) { return (w + 6) * (h + 6) - w * h; }

TEST_F(FocusOutlineTest, TheRingIsSentOnceThenOnlyWhatChangesAndTheFrameStaysTheGames) {
  render::SetFocusOutline(OutlineBox{50, 60, 99, 109});  // 50 x 50
  EXPECT_EQ(PresentAndCountWritten(), RingPixels(50, 50));
  EXPECT_TRUE(FrameIsTheGamesOwn());
  EXPECT_EQ(PresentAndCountWritten(), 0) << "a ring that stays sends nothing";

  // One pixel to the right: the light and dark lines swap where they overlap the old ring.
  render::SetFocusOutline(OutlineBox{51, 60, 100, 109});
  const int moved = PresentAndCountWritten();
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, 2 * RingPixels(50, 50));
  EXPECT_TRUE(FrameIsTheGamesOwn());

  // Gone: every pixel of the ring gets the game's own back, and nothing else is sent.
  render::SetFocusOutline(std::nullopt);
  display->Fill(kUntouched);
  render::PresentChanges();
  int restored = 0;
  for (int y = 0; y < render::kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const uint16_t shown = display->Pixel(x, y);
      if (shown == kUntouched) continue;
      EXPECT_EQ(shown, Pattern(x, y)) << x << "," << y;
      ++restored;
    }
  }
  EXPECT_EQ(restored, RingPixels(50, 50));
  EXPECT_EQ(PresentAndCountWritten(), 0);
}

TEST_F(FocusOutlineTest, WhatTheGameDrawsUnderTheRingReachesTheDisplayWhenTheRingGoes) {
  render::SetFocusOutline(OutlineBox{10, 10, 29, 29});
  PresentAndCountWritten();
  const int under = 8 * kFrameWidth + 8;  // the ring's outer line
  BackBuffer[under] = 0x0042;
  DirtyMap[under] = 1;
  EXPECT_EQ(PresentAndCountWritten(), 0) << "the ring still covers it";
  render::SetFocusOutline(std::nullopt);
  PresentAndCountWritten();
  EXPECT_EQ(display->Pixel(8, 8), 0x0042);
}

TEST_F(FocusOutlineTest, ARingAtTheEdgeIsCutThereAndStaysAroundItsBox) {
  // The first mode button's frame, which stands a pixel outside the frame's left edge.
  const OutlineBox box{-2, 226, 47, 253};
  render::SetFocusOutline(box);
  EXPECT_EQ(*render::FocusOutline(), box) << "never moved";
  // The left side falls off the frame; the top, right and bottom lines stay.
  // On the frame: columns 0 to 50 of the ring's 34 rows, less the box's columns 0 to 47.
  EXPECT_EQ(PresentAndCountWritten(), 51 * 34 - 48 * 28);
  EXPECT_TRUE(FrameIsTheGamesOwn());
  for (int x = 0; x <= 47; ++x) {
    EXPECT_EQ(display->Pixel(x, 240), kUntouched) << "the button's own column " << x;
  }
  for (int x = 48; x <= 50; ++x) EXPECT_NE(display->Pixel(x, 240), kUntouched) << x;
  EXPECT_EQ(display->Pixel(51, 240), kUntouched) << "nothing beyond the ring";

  // In a corner, two sides go; nothing is written off the frame.
  render::SetFocusOutline(OutlineBox{217, -2, 240, 22});
  render::PresentChanges();
  render::SetFocusOutline(OutlineBox{230, 300, 250, 330});
  render::PresentChanges();
  EXPECT_TRUE(FrameIsTheGamesOwn());
}

}  // namespace
