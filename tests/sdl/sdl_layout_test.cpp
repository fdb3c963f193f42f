// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::FittingScale;
using platform::sdl::FramePoint;
using platform::sdl::FrameRect;
using platform::sdl::LetterboxRect;
using platform::sdl::StartingScale;
using platform::sdl::WindowToFrame;

struct LetterboxCase {
  int width, height;
  FrameRect expected;
};

TEST(SdlLayout, TheFrameTakesTheLargestWholeScaleBetweenEvenBars) {
  const LetterboxCase cases[] = {
      {240, 320, {0, 0, 240, 320}},       // 1x exactly
      {480, 640, {0, 0, 480, 640}},       // 2x exactly
      {500, 640, {10, 0, 480, 640}},      // bars left and right
      {480, 700, {0, 30, 480, 640}},      // bars above and below
      {1920, 1080, {600, 60, 720, 960}},  // 3x on a landscape screen
      {719, 959, {119, 159, 480, 640}},   // just short of 3x: 2x, centred
      {120, 320, {0, 80, 120, 160}},      // smaller than the frame: shrunk to fit, shape kept
      {240, 100, {82, 0, 75, 100}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LetterboxRect(c.width, c.height), c.expected) << c.width << " x " << c.height;
  }
}

struct PointCase {
  double x, y;
  int windowWidth, windowHeight, outputWidth, outputHeight;
  FramePoint expected;
};

TEST(SdlLayout, WindowPointsMapToFramePixelsAtEveryScale) {
  const PointCase cases[] = {
      {0, 0, 240, 320, 240, 320, {0, 0}},
      {239, 319, 240, 320, 240, 320, {239, 319}},
      {101, 201, 480, 640, 480, 640, {50, 100}},  // 2x: two window pixels to a frame pixel
      {479, 639, 480, 640, 480, 640, {239, 319}},
      {10 + 100, 200, 500, 640, 500, 640, {50, 100}},  // the bar's width comes off first
      {5, 200, 500, 640, 500, 640, {0, 100}},          // on the left bar: the edge pixel
      {499, 650, 500, 640, 500, 640, {239, 319}},      // past the right bar and the bottom
      {-20, -5, 480, 640, 480, 640, {0, 0}},           // dragged out of the window
      {600 + 3 * 120, 60 + 3 * 7, 1920, 1080, 1920, 1080, {120, 7}},
      {100, 200, 480, 640, 960, 1280, {50, 100}},  // high density: events in half pixels
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowToFrame(c.x, c.y, c.windowWidth, c.windowHeight, c.outputWidth, c.outputHeight),
              c.expected)
        << c.x << "," << c.y << " in " << c.windowWidth << " x " << c.windowHeight;
  }
}

TEST(SdlLayout, APenDraggedOffThePictureStandsOnePixelBeyondTheEdgeItPassed) {
  constexpr uint16_t kBefore = platform::kBeforeFrame;
  const PointCase cases[] = {
      // On the picture the pen's point is the press's.
      {10 + 100, 200, 500, 640, 500, 640, {50, 100}},
      {10 + 479, 639, 500, 640, 500, 640, {239, 319}},
      // 2x with bars of 10 left and right, and 30 above and below.
      {5, 200, 500, 700, 500, 700, {kBefore, 85}},        // the left bar
      {495, 40, 500, 700, 500, 700, {240, 5}},            // the right bar, beside the close button
      {480, 10, 500, 700, 500, 700, {235, kBefore}},      // the top bar, above the close button
      {250, 690, 500, 700, 500, 700, {120, 320}},         // the bottom bar
      {-20, -5, 480, 640, 480, 640, {kBefore, kBefore}},  // out of the window, both ways
      {900, 2000, 480, 640, 480, 640, {240, 320}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::sdl::WindowToPen(c.x, c.y, c.windowWidth, c.windowHeight, c.outputWidth,
                                         c.outputHeight),
              c.expected)
        << c.x << "," << c.y << " in " << c.windowWidth << " x " << c.windowHeight;
  }
}

TEST(SdlLayout, ThePictureIsLaidOutForThePartOfTheWindowTheScreenShows) {
  struct Case {
    const char* what;
    int window[2], output[2], shown[2];
    platform::sdl::ShownSizes expected;
  };
  const Case cases[] = {
      {"as SDL says", {480, 640}, {480, 640}, {480, 640}, {480, 640, 480, 640}},
      {"full screen that no window manager carried out",
       {1024, 768}, {1024, 768}, {480, 640}, {480, 640, 480, 640}},
      {"a high-density screen", {480, 640}, {960, 1280}, {480, 640}, {480, 640, 960, 1280}},
      {"enlarged before SDL heard of it",
       {480, 640}, {480, 640}, {1024, 768}, {480, 640, 480, 640}},
      {"a window of no size", {0, 0}, {0, 0}, {480, 640}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::ShownPart(c.window[0], c.window[1], c.output[0], c.output[1],
                                       c.shown[0], c.shown[1]),
              c.expected)
        << c.what;
  }
  // The frame then sits whole in what is shown: 2x at the top left of SDL's larger picture.
  const auto shown = platform::sdl::ShownPart(1024, 768, 1024, 768, 480, 640);
  EXPECT_EQ(LetterboxRect(shown.outputWidth, shown.outputHeight), (FrameRect{0, 0, 480, 640}));
}

TEST(SdlLayout, OnlyPointsOnThePictureAreOnTheFrame) {
  struct Case {
    double x, y;
    int windowWidth, windowHeight, outputWidth, outputHeight;
    bool onFrame;
  };
  const Case cases[] = {
      {0, 0, 240, 320, 240, 320, true},
      {239.9, 319.9, 240, 320, 240, 320, true},
      {240, 100, 240, 320, 240, 320, false},  // just past the right edge
      {-1, 100, 240, 320, 240, 320, false},   // dragged out of the window
      {1800, 80, 1920, 1080, 1920, 1080, false},  // the bar beside the close button
      {599, 500, 1920, 1080, 1920, 1080, false},  // the left bar's last column
      {600, 60, 1920, 1080, 1920, 1080, true},    // the picture's first pixel
      {1319, 1019, 1920, 1080, 1920, 1080, true},
      {1320, 500, 1920, 1080, 1920, 1080, false},
      {900, 1020, 1920, 1080, 1920, 1080, false},  // the bottom bar
      {250, 29, 500, 700, 500, 700, false},        // the top bar
      {250, 30, 500, 700, 500, 700, true},
      {4, 100, 250, 350, 500, 700, false},  // high density: events in half pixels
      {5, 100, 250, 350, 500, 700, true},
      {10, 10, 0, 0, 480, 640, false},  // a window with no size yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::OnFrame(c.x, c.y, c.windowWidth, c.windowHeight, c.outputWidth,
                                     c.outputHeight),
              c.onFrame)
        << c.x << "," << c.y << " in " << c.windowWidth << " x " << c.windowHeight;
  }
}

TEST(SdlLayout, TheStartingScaleShrinksToFitTheScreen) {
  EXPECT_EQ(FittingScale(2, 1920, 1050), 2);
  EXPECT_EQ(FittingScale(4, 1920, 1050), 3);
  EXPECT_EQ(FittingScale(3, 800, 600), 1);
  EXPECT_EQ(FittingScale(2, 100, 100), 1);  // never below 1: the window can still be resized
}

TEST(SdlLayout, TheWindowOpensAtTheLargestScaleThatFitsUpToFourOrAtMostTheOneAskedFor) {
  struct Case {
    int asked, width, height, expected;
  };
  const Case cases[] = {
      {0, 1920, 1050, 3},  // a 1080p screen less its panel: 960 + 48 fits, 1280 does not
      {0, 2560, 1400, 4},
      {0, 3840, 2100, 4},  // never more than four by itself
      {0, 1366, 728, 2},
      {0, 1024, 687, 1},  // 640 + 48 is one row too tall for 2x
      {0, 200, 200, 1},
      {2, 3840, 2100, 2},  // asked for: as asked when it fits, even below four
      {6, 3840, 2100, 6},  // and above four
      {16, 1920, 1050, 3},  // too large for the screen: the largest that fits
      {3, 1024, 600, 1},
      {2, 496, 688, 2},  // exactly room for 2x and its decorations
      {2, 496, 687, 1},
      {2, 495, 688, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartingScale(c.asked, c.width, c.height), c.expected)
        << c.asked << " in " << c.width << " x " << c.height;
  }
}

}  // namespace
