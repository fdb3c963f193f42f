// SPDX-License-Identifier: MIT
// The presents: the whole frame on paint, only the marked pixels after a frame step, and the
// pitches alone placing frame pixels in display memory.
#include <gtest/gtest.h>

#include "render/back_buffer.h"
#include "render/render_context.h"
#include "render/sprite.h"
#include "render_fixture.h"

namespace {

using platform::headless::DisplayLayout;
using render::BackBuffer;
using render::DirtyMap;
using render::kFrameHeight;
using render::kFramePixels;
using render::kFrameWidth;
using render_test::FrameTest;

constexpr uint16_t kUntouched = 0xFFFF;  // never a frame pixel in these tests

// Values run from 1 to 0x7FFF, so a frame pixel is never kUntouched. Pixel (17, 5), for example,
// is 119 + 655 + 1 = 775.
uint16_t Pattern(int x, int y) { return static_cast<uint16_t>((x * 7 + y * 131) % 0x7FFF + 1); }

class PresentTest : public FrameTest {
 protected:
  // The base set-up comes first, as the frame and the display are used right after it. Tests rely
  // on no marks being set when this ends: one that sets three expects exactly three pixels sent.
  void SetUp() override {
    FrameTest::SetUp();
    FillFrame(Pattern);
    display->Fill(kUntouched);
  }
  // Display pixels that now hold their frame pixel; every other one must be untouched.
  int CountWritten() {
    // Compares with BackBuffer and not Pattern, so the count also holds when a test has changed
    // the frame. It reads all 240 x 320 places, so it suits only displays at least that large.
    int written = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const uint16_t shown = display->Pixel(x, y);
        if (shown == kUntouched) continue;
        EXPECT_EQ(shown, BackBuffer[y * kFrameWidth + x]) << x << "," << y;
        ++written;
      }
    }
    return written;
  }
};

TEST_F(PresentTest, FirstChangesAfterStartUpSendEverythingAndTheNextNothing) {
  std::fill(std::begin(DirtyMap), std::end(DirtyMap), uint8_t{1});
  render::PresentChanges();
  EXPECT_EQ(CountWritten(), kFramePixels);
  EXPECT_EQ(CountMarks(), 0);

  // Wiped so that the second count sees only what the second present wrote. That present sends
  // nothing, yet it still begins and ends its display access, hence two of each.
  display->Fill(kUntouched);
  render::PresentChanges();
  EXPECT_EQ(CountWritten(), 0);
  EXPECT_EQ(display->BeginCount(), 2u);
  EXPECT_EQ(display->EndCount(), 2u);
}

TEST_F(PresentTest, ChangesSendExactlyTheMarkedPixels) {
  // The first pixel, one inside a row and the very last, index 76799, so that a walk stopping
  // short at either end is caught.
  DirtyMap[0] = 1;
  DirtyMap[5 * kFrameWidth + 17] = 1;
  DirtyMap[kFramePixels - 1] = 1;
  render::PresentChanges();
  EXPECT_EQ(CountWritten(), 3);
  EXPECT_EQ(display->Pixel(17, 5), Pattern(17, 5));
  EXPECT_EQ(display->Pixel(239, 319), Pattern(239, 319));
  EXPECT_EQ(CountMarks(), 0);
}

TEST_F(PresentTest, ASpriteDrawnAndErasedBeforeAPresentSendsItsRestoredPixels) {
  // The colour is not 0, so without a mask each pixel is solid, and it lies above Pattern's range,
  // so a pixel that Erase failed to restore could not pass for the frame's own.
  auto image = render_test::MakeImage16(6, 4, [](int, int) { return uint16_t{0x8001}; });
  render_test::SpritePtr sprite(render::MakeSprite(
      image.get(), nullptr, BackBuffer, DirtyMap, kFrameWidth, kFrameHeight, 0, 0, 6, 4, 6,
      render::kSameAsSource, render::kSameAsSource));
  sprite->Draw(30, 40, 0);
  // Erase puts the frame's pixels back but must keep all 6 x 4 = 24 marks. Were they dropped, a
  // display still showing the sprite from an earlier present would never get the restored pixels.
  sprite->Erase();
  EXPECT_EQ(CountMarks(), 24);
  render::PresentChanges();
  EXPECT_EQ(CountWritten(), 24);
  EXPECT_EQ(display->Pixel(35, 43), Pattern(35, 43));
}

TEST_F(PresentTest, FrameSendsEverythingAndLeavesTheMarks) {
  DirtyMap[100] = 1;
  DirtyMap[200] = 1;
  // The whole-frame present neither reads nor clears marks, so the two set above are still there
  // for PresentChanges to send.
  EXPECT_EQ(render::PresentFrame(), 0);
  EXPECT_EQ(CountWritten(), kFramePixels);
  EXPECT_EQ(CountMarks(), 2);

  display->Fill(kUntouched);
  render::PresentChanges();
  EXPECT_EQ(CountWritten(), 2);
}

TEST_F(PresentTest, WithoutDisplayMemoryEveryMarkIsKeptForTheNextPresent) {
  display->SetHasMemory(false);
  DirtyMap[10] = 1;
  render::PresentChanges();
  DirtyMap[20] = 1;  // marked while the display was away
  // 2 is the answer when there is no display memory, against 0 for success. An access that could
  // not begin is not ended either, so the end count stays 0.
  EXPECT_EQ(render::PresentFrame(), 2);
  EXPECT_EQ(CountMarks(), 2);
  EXPECT_EQ(display->EndCount(), 0u);
  display->Fill(kUntouched);  // nothing may have been written
  EXPECT_EQ(CountWritten(), 0);

  display->SetHasMemory(true);
  // One present delivers both marks, the one whose present failed and the one set afterwards.
  render::PresentChanges();
  EXPECT_EQ(CountWritten(), 2);
  EXPECT_EQ(display->Pixel(10, 0), Pattern(10, 0));
  EXPECT_EQ(display->Pixel(20, 0), Pattern(20, 0));
  EXPECT_EQ(display->EndCount(), 1u);
}

TEST_F(PresentTest, AReportedSizeOfZeroCopiesNothingAndSucceeds) {
  // Unlike missing memory, an empty display is no failure: both presents begin and end normally.
  // No column is walked, so all the marks stay.
  UseDisplay(DisplayLayout{.width = 0, .height = 0});
  std::fill(std::begin(DirtyMap), std::end(DirtyMap), uint8_t{1});
  EXPECT_EQ(render::PresentFrame(), 0);
  render::PresentChanges();
  EXPECT_EQ(CountMarks(), kFramePixels);
  EXPECT_EQ(display->EndCount(), 2u);
}

// Frame pixel (x, y) must land at origin + x * x pitch + y * y pitch bytes, whatever the
// orientation; the address is worked out here from the layout alone.
struct LayoutCase {
  const char* name;
  int32_t xPitch;
  int32_t yPitch;
};

class PresentLayoutTest : public PresentTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PresentLayoutTest, PitchesPlaceEveryPixel) {
  const LayoutCase& layout = GetParam();
  UseDisplay(DisplayLayout{.xPitch = layout.xPitch, .yPitch = layout.yPitch});
  display->Fill(kUntouched);
  std::fill(std::begin(DirtyMap), std::end(DirtyMap), uint8_t{1});
  // Both presents must place pixels alike. The whole-frame one goes first because it leaves the
  // marks, so the second pass still finds every pixel marked.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      ASSERT_EQ(render::PresentFrame(), 0);
    } else {
      display->Fill(kUntouched);
      render::PresentChanges();
    }
    const std::vector<uint16_t>& memory = display->Memory();
    // Counts over the whole of display memory, row padding included. A pixel written outside the
    // frame's places would raise the total above 76800, which the sampled check below could miss.
    size_t untouched = 0;
    for (uint16_t cell : memory) untouched += cell == kUntouched;
    EXPECT_EQ(memory.size() - untouched, size_t(kFramePixels)) << "pixels outside the frame's";
    for (int y = 0; y < kFrameHeight; y += 7) {
      for (int x = 0; x < kFrameWidth; x += 3) {
        // Signed, because a pitch may be negative and the origin then lies past the start of
        // memory. In "rotated", pixel (3, 7) is at 3 x -640 + 7 x 2 = -1906 bytes, which is 953
        // cells before the origin.
        const std::ptrdiff_t byte = std::ptrdiff_t(x) * layout.xPitch +
                                    std::ptrdiff_t(y) * layout.yPitch;
        ASSERT_EQ(memory[display->OriginIndex() + byte / 2], Pattern(x, y))
            << layout.name << " pass " << pass << " at " << x << "," << y;
      }
    }
  }
}

// A frame row is 240 x 2 = 480 bytes, so 512 leaves 32 bytes unused after each. In the rotated
// layouts a step in x crosses a line of 320 pixels, 640 bytes, and a step in y moves one pixel.
INSTANTIATE_TEST_SUITE_P(Layouts, PresentLayoutTest,
                         ::testing::Values(LayoutCase{"rows", 2, 480},
                                           LayoutCase{"bottom_up", 2, -480},
                                           LayoutCase{"rotated", -640, 2},
                                           LayoutCase{"rotated_other_way", 640, -2},
                                           LayoutCase{"padded_rows", 2, 512}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentTest, ALargerReportedDisplayGetsOnlyTheFrame) {
  UseDisplay(DisplayLayout{.width = 300, .height = 400, .xPitch = 2, .yPitch = 600});
  display->Fill(kUntouched);
  ASSERT_EQ(render::PresentFrame(), 0);
  EXPECT_EQ(display->Pixel(239, 319), Pattern(239, 319));
  // The first column right of the frame, the first row below it and the display's far corner must
  // all stay as filled.
  EXPECT_EQ(display->Pixel(240, 0), kUntouched);
  EXPECT_EQ(display->Pixel(0, 320), kUntouched);
  EXPECT_EQ(display->Pixel(299, 399), kUntouched);
}

TEST_F(PresentTest, ASmallerReportedDisplayShowsTheFrameTopLeft) {
  UseDisplay(DisplayLayout{.width = 200, .height = 100, .xPitch = 2, .yPitch = 400});
  ASSERT_EQ(render::PresentFrame(), 0);
  // With rows of 400 bytes, frame pixel (200, 0) would fall on the same cell as (0, 1). The copy
  // therefore has to stop at the display's width, and cutting the frame still counts as success.
  EXPECT_EQ(display->Pixel(0, 1), Pattern(0, 1));
  EXPECT_EQ(display->Pixel(199, 99), Pattern(199, 99));
}

}  // namespace
