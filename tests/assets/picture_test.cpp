// SPDX-License-Identifier: MIT
// The pictures keep the game's drawing rules: without a mask black is transparent, so what must
// show is never packed to 0 and what must not show is exactly black; masks are soft-edged; the
// score digits keep out of each other's rectangles; nothing is cut off at a frame's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "asset_files.h"

namespace asset_test {
namespace {

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override { entries_ = ReadPackage(BuiltPackagePath()); }
  Picture Named(const std::string& name) {
    EXPECT_TRUE(entries_.count(name)) << name;
    return entries_.count(name) ? DecodePicture(entries_.at(name)) : Picture{};
  }
  std::map<std::string, std::vector<uint8_t>> entries_;
};

bool Black(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
bool Transparent(const uint8_t* p) { return Pack(p, true) == 0 || Pack(p, false) == 0; }

TEST_F(Pictures, WithoutAMaskEveryPixelIsExactlyBlackOrPlainlyVisible) {
  const char* names[] = {"2-Player_Selected.png", "Easy_Selected.png",       "Medium_Selected.png",
                         "Hard_Selected.png",     "2-Player_Deselected.png", "Easy_Deselected.png",
                         "Medium_Deselected.png", "Hard_Deselected.png",     "Selection.png",
                         "Divider_Horizontal.png", "Divider_Vertical.png",   "Fernhollow.png",
                         "Orrinworks.png"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const Picture picture = Named(name);
    ASSERT_GT(picture.width, 0);
    int holes = 0, shown = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* p = picture.At(x, y);
        if (Black(p)) continue;
        ++shown;
        if (Transparent(p)) ++holes;
      }
    }
    EXPECT_EQ(holes, 0) << "pixels meant to show that the game would leave out";
    EXPECT_GT(shown, 0);
  }
}

TEST_F(Pictures, BackgroundsShowEveryPixelEvenWhenDithered) {
  for (const char* name : {"Sky.jpg", "Ocean.jpg", "Sand.jpg"}) {
    SCOPED_TRACE(name);
    const Picture picture = Named(name);
    ASSERT_EQ(picture.width, 240);
    int darkest = 255;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* p = picture.At(x, y);
        darkest = std::min(darkest, static_cast<int>(std::max({p[0], p[1], p[2]})));
      }
    }
    // The dither rounds to steps of 17 and may carry up to half a step of error: a channel
    // brighter than 20 can never come out as 0.
    EXPECT_GT(darkest, 20);
  }
}

TEST_F(Pictures, ThumbnailsAreTilesInATransparentMargin) {
  for (const char* name : {"Sky_thumb.jpg", "Ocean_thumb.jpg", "Sand_thumb.jpg"}) {
    SCOPED_TRACE(name);
    const Picture picture = Named(name);
    ASSERT_EQ(picture.width, 50);
    ASSERT_EQ(picture.height, 50);
    int marginShown = 0, tileHidden = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) {
        const int edge = std::min({x, y, 49 - x, 49 - y});
        const bool nearCorner = std::min(x, 49 - x) < 8 && std::min(y, 49 - y) < 8;
        const uint8_t* p = picture.At(x, y);
        if (edge < 2 && !Transparent(p)) ++marginShown;
        if (edge >= 2 && !nearCorner && Transparent(p)) ++tileHidden;
      }
    }
    EXPECT_EQ(marginShown, 0) << "specks round the tile";
    EXPECT_EQ(tileHidden, 0) << "holes in the tile";
  }
}

TEST_F(Pictures, TheSelectionRingLiesWhollyOutsideItsItem) {
  // The item is drawn after the ring and erased after it, so a ring pixel inside the item's
  // 50 x 50 square would come back as a ghost; the square must be transparent throughout.
  const Picture ring = Named("Selection.png");
  ASSERT_EQ(ring.width, 52);
  int insideShown = 0, borderHidden = 0;
  for (int y = 0; y < 52; ++y) {
    for (int x = 0; x < 52; ++x) {
      const bool border = x == 0 || y == 0 || x == 51 || y == 51;
      if (!border && !Black(ring.At(x, y))) ++insideShown;
      if (border && Transparent(ring.At(x, y))) ++borderHidden;
    }
  }
  EXPECT_EQ(insideShown, 0);
  EXPECT_EQ(borderHidden, 0);
}

TEST_F(Pictures, MasksAreGreyWithSoftEdges) {
  const char* masks[] = {"Score_Alpha.png",        "X_Spinning_Alpha.png",
                         "Starfish_Alpha.png",     "Scorpion_Alpha.png",
                         "O_Spinning_Alpha.png",   "Clam_Alpha.png",
                         "Cactus_Alpha.png",       "Small_X_Spinning_Alpha.png",
                         "Small_Starfish_Alpha.png", "Small_Scorpion_Alpha.png",
                         "Small_O_Spinning_Alpha.png", "Small_Clam_Alpha.png",
                         "Small_Cactus_Alpha.png", "StartA.png",
                         "Words_Alpha.png",        "XButtonA.png",
                         "BackButton_Alpha.png"};
  for (const char* name : masks) {
    SCOPED_TRACE(name);
    const Picture mask = Named(name);
    ASSERT_GT(mask.width, 0);
    int opaque = 0, clear = 0, soft = 0, coloured = 0;
    for (int y = 0; y < mask.height; ++y) {
      for (int x = 0; x < mask.width; ++x) {
        const uint8_t* p = mask.At(x, y);
        if (p[0] != p[1] || p[1] != p[2]) ++coloured;
        (p[2] == 255 ? opaque : p[2] == 0 ? clear : soft)++;
      }
    }
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
    EXPECT_GT(soft, 0) << "a hard-edged mask would look jagged";
  }
}

TEST_F(Pictures, ScoreDigitsKeepOutOfEachOthersRectangles) {
  // Each digit is cut 17 wide at x 0, 14, 28 and 46 and masked by its own rectangle.
  const Picture mask = Named("Score_Alpha.png");
  ASSERT_EQ(mask.width, 63);
  auto opaqueIn = [&](int x0, int x1) {
    int count = 0;
    for (int y = 0; y < mask.height; ++y) {
      for (int x = x0; x <= x1; ++x) count += mask.At(x, y)[2] > 0;
    }
    return count;
  };
  // Columns two rectangles share, and the gap before the last: one digit's ink there would
  // show in its neighbour.
  EXPECT_EQ(opaqueIn(14, 16), 0);
  EXPECT_EQ(opaqueIn(28, 30), 0);
  EXPECT_EQ(opaqueIn(45, 45), 0);
  for (int start : {0, 14, 28, 46}) EXPECT_GT(opaqueIn(start + 3, start + 13), 60) << start;
}

TEST_F(Pictures, TheScoreZeroIsSlashedSoThatItIsNotTheOMark) {
  // A plain 0 is an oval ring, the same as its mirror image, and beside the O mark it reads as
  // the letter. A slash across its middle runs one way only.
  const Picture score = Named("Score.png");
  ASSERT_EQ(score.width, 63);
  int differing = 0;
  for (int y = 6; y <= 18; ++y) {
    for (int x = 6; x <= 10; ++x) {  // the 0's middle: columns 3 to 7 of its ink, at 3
      const uint8_t* here = score.At(x, y);
      const uint8_t* mirrored = score.At(16 - x, y);
      int change = 0;
      for (int c = 0; c < 3; ++c) change = std::max(change, std::abs(here[c] - mirrored[c]));
      differing += change > 64;
    }
  }
  EXPECT_GE(differing, 8);
}

TEST_F(Pictures, LockedModeCaptionsStandOutOfTheirBoxWhenFaded) {
  // A locked mode shows its unselected look faded by 170 of 255, a third of its strength over
  // the background, so its caption must be far darker than its box to read at 1x.
  for (const char* name : {"Medium_Deselected.png", "Hard_Deselected.png"}) {
    const Picture button = Named(name);
    ASSERT_EQ(button.width, 47) << name;
    auto grey = [&](int x, int y) {
      const uint8_t* p = button.At(x, y);
      return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
    };
    // The box's light fill, sampled above and below the caption, and the caption's darkest
    // strokes.
    const int box = std::min(grey(button.width / 2, 4), grey(button.width / 2, button.height - 4));
    int ink = 255;
    for (int y = 6; y < button.height - 6; ++y) {
      for (int x = 6; x < button.width - 6; ++x) ink = std::min(ink, grey(x, y));
    }
    EXPECT_GE((box - ink) * (255 - 170) / 255, 48) << name << ": box " << box << ", ink " << ink;
  }
}

TEST_F(Pictures, MarkFramesAreNotCutOffAtTheirEdges) {
  struct Strip {
    const char* mask;
    int frames, size;
  };
  const Strip strips[] = {{"X_Spinning_Alpha.png", 10, 50}, {"Starfish_Alpha.png", 20, 50},
                          {"Scorpion_Alpha.png", 20, 50},   {"O_Spinning_Alpha.png", 10, 50},
                          {"Clam_Alpha.png", 10, 50},       {"Cactus_Alpha.png", 20, 50},
                          {"Small_X_Spinning_Alpha.png", 1, 25}, {"Small_Starfish_Alpha.png", 1, 25},
                          {"Small_Scorpion_Alpha.png", 1, 25}, {"Small_O_Spinning_Alpha.png", 1, 25},
                          {"Small_Clam_Alpha.png", 1, 25},  {"Small_Cactus_Alpha.png", 1, 25}};
  for (const Strip& strip : strips) {
    SCOPED_TRACE(strip.mask);
    const Picture mask = Named(strip.mask);
    ASSERT_EQ(mask.width, strip.frames * strip.size);
    for (int frame = 0; frame < strip.frames; ++frame) {
      const int left = frame * strip.size;
      int onEdge = 0, inside = 0;
      for (int y = 0; y < strip.size; ++y) {
        for (int x = 0; x < strip.size; ++x) {
          const bool edge = x == 0 || y == 0 || x == strip.size - 1 || y == strip.size - 1;
          const int a = mask.At(left + x, y)[2];
          if (edge && a > 0) ++onEdge;
          if (!edge && a == 255) ++inside;
        }
      }
      EXPECT_EQ(onEdge, 0) << "frame " << frame << " runs off its square";
      EXPECT_GT(inside, strip.size * strip.size / 8) << "frame " << frame << " is nearly empty";
    }
  }
}

TEST_F(Pictures, MarkLoopsJoinSeamlessly) {
  // The step from the last frame back to the first is no bigger than a step within the loop.
  struct Strip {
    const char* mask;
    int frames;
  };
  for (const Strip& strip : {Strip{"X_Spinning_Alpha.png", 10}, Strip{"Starfish_Alpha.png", 20},
                             Strip{"Scorpion_Alpha.png", 20}, Strip{"O_Spinning_Alpha.png", 10},
                             Strip{"Clam_Alpha.png", 10}, Strip{"Cactus_Alpha.png", 20}}) {
    SCOPED_TRACE(strip.mask);
    const Picture mask = Named(strip.mask);
    ASSERT_EQ(mask.width, strip.frames * 50);
    auto step = [&](int from, int to) {
      long total = 0;
      for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
          total += std::abs(mask.At(from * 50 + x, y)[2] - mask.At(to * 50 + x, y)[2]);
        }
      }
      return total;
    };
    long largest = 0;
    for (int k = 0; k + 1 < strip.frames; ++k) largest = std::max(largest, step(k, k + 1));
    EXPECT_GT(largest, 0) << "the strip does not move";
    EXPECT_LE(step(strip.frames - 1, 0), largest * 5 / 4);
  }
}

}  // namespace
}  // namespace asset_test
