// SPDX-License-Identifier: MIT
// Sprites: clipping at the frame's edges, save-under and erase, transparency, masks, fades,
// animation frames and the copies.
#include <gtest/gtest.h>

#include <string>

#include "render/back_buffer.h"
#include "render/sprite.h"
#include "render_fixture.h"

namespace {

using render::BackBuffer;
using render::DirtyMap;
using render::kFrameHeight;
using render::kFrameWidth;
using render_test::AnimatedPtr;
using render_test::FrameTest;
using render_test::MakeImage16;
using render_test::MakeMask;
using render_test::SpritePtr;

// Draws sprites into the shared frame and compares pixels and dirty marks with computed
// expectations. The background and most pictures encode position in their pixel values, so a
// shifted, misplaced or unrestored pixel shows up as a difference. Sprites refer to their picture
// and mask without owning them, so a test keeps both alive for as long as it draws. Parameterised
// suites cover clipping, blending and refused rectangles, while single tests cover save-under,
// animation and copies. Many expectations depend on how many draws came before, since drawing an
// animated sprite moves it to its next frame.
uint16_t Background(int x, int y) {
  return static_cast<uint16_t>(0x4000 | ((x * 3 + y * 5) & 0x3FF));
}
// Every picture pixel is distinct, not black, and unlike any background pixel.
uint16_t Picture(int x, int y) { return static_cast<uint16_t>(0x8000 | (y << 7) | x); }

class SpriteTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Writes pixels only, so the marks stay as clear as the base SetUp left them.
    FillFrame(Background);
  }

  // The source position is passed y before x, the order MakeSprite takes. The row length is the
  // picture's full width, so a narrower rectangle still steps from row to row correctly.
  SpritePtr Make(render::DecodedImage* image, render::DecodedImage* mask, uint16_t srcY,
                 uint16_t srcX, uint16_t width, uint16_t height,
                 uint16_t maskY = render::kSameAsSource, uint16_t maskX = render::kSameAsSource) {
    return SpritePtr(render::MakeSprite(image, mask, BackBuffer, DirtyMap, kFrameWidth,
                                        kFrameHeight, srcY, srcX, width, height, image->width,
                                        maskY, maskX));
  }

  // The source origin is fixed at (0, 0) and the frames lie side by side from there, so width *
  // frames must not exceed the picture's width.
  AnimatedPtr MakeAnimated(render::DecodedImage* image, render::DecodedImage* mask, uint16_t width,
                           uint16_t height, uint16_t frames) {
    return AnimatedPtr(render::MakeAnimatedSprite(image, mask, BackBuffer, DirtyMap, kFrameWidth,
                                                  kFrameHeight, 0, 0, width, height, image->width,
                                                  frames));
  }

  static uint16_t At(int x, int y) { return BackBuffer[y * kFrameWidth + x]; }
  static bool Marked(int x, int y) { return DirtyMap[y * kFrameWidth + x] != 0; }

  // The frame shows source pixel (x - left + srcX, y - top + srcY) inside the drawn rectangle
  // and the background elsewhere; exactly the visible pixels are marked.
  static void ExpectDrawnAt(int left, int top, int width, int height, int srcX, int srcY) {
    // Mismatches are counted and reported once, because an assertion per pixel could bury the log
    // under a failure for every pixel of the frame.
    int wrong = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const bool inside = x >= left && x < left + width && y >= top && y < top + height;
        // Picture values have the top bit set and Background values have it clear, so one can
        // never pass for the other.
        const uint16_t want = inside ? Picture(x - left + srcX, y - top + srcY) : Background(x, y);
        // A stray mark outside the rectangle counts as wrong too, so marks from earlier draws have
        // to be cleared before this check.
        if (At(x, y) != want || Marked(x, y) != inside) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "sprite at " << left << "," << top;
  }

  // Marks are left out of the check, because erasing marks the pixels it restores.
  static void ExpectBackgroundOnly() {
    int wrong = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) wrong += At(x, y) != Background(x, y);
    }
    EXPECT_EQ(wrong, 0);
  }
};

// One position of a 30 x 25 sprite and what should show of it. The first column and row are
// nonzero when the sprite starts left of or above the frame: at x -10 the first visible column is
// 10 and 20 columns remain. The drawn flag can be 1 with nothing visible.
struct ClipCase {
  int x, y;
  int visibleLeft, visibleTop, visibleWidth, visibleHeight;  // in the frame
  int firstColumn, firstRow;                                 // of the sprite's rectangle
  uint8_t drawn;
};

class SpriteClipTest : public SpriteTest, public ::testing::WithParamInterface<ClipCase> {};

// A 30 x 25 sprite cut at (4, 3) of its picture.
TEST_P(SpriteClipTest, ShowsTheVisiblePartAndErasesExactlyIt) {
  const ClipCase& c = GetParam();
  auto image = MakeImage16(40, 30, Picture);
  // The rectangle spans columns 4 to 33 and rows 3 to 27 of a 40 x 30 picture. The margins on
  // every side mean that a wrong source offset shows other pixel values.
  SpritePtr sprite = Make(image.get(), nullptr, 3, 4, 30, 25);
  ASSERT_NE(sprite, nullptr);
  sprite->Draw(c.x, c.y, 0);
  EXPECT_EQ(sprite->drawn, c.drawn);
  // The position is kept as it was asked for, unclipped, even when the draw was refused.
  EXPECT_EQ(sprite->lastX, c.x);
  EXPECT_EQ(sprite->lastY, c.y);
  // The rectangle's origin is added to the clipped offset: at x -10, frame column 0 shows picture
  // column 4 + 10 = 14.
  ExpectDrawnAt(c.visibleLeft, c.visibleTop, c.visibleWidth, c.visibleHeight, 4 + c.firstColumn,
                3 + c.firstRow);

  // Removes the marks left by drawing, so that the count below belongs to Erase alone.
  ClearMarks();
  sprite->Erase();
  ExpectBackgroundOnly();
  // At x -10 this is 20 * 25 = 500 marks. At (50, 320) the flag is 1 but the visible size is zero,
  // so no marks are expected.
  EXPECT_EQ(CountMarks(), c.drawn ? c.visibleWidth * c.visibleHeight : 0);
  EXPECT_EQ(sprite->drawn, 0);
}

// The position test reaches one step further than what can be seen. A sprite at x 240, at y 320 or
// at y -25 merely touches the frame and counts as drawn with no pixel shown; at 241, 321 or -26 it
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Edges, SpriteClipTest,
    ::testing::Values(ClipCase{50, 60, 50, 60, 30, 25, 0, 0, 1},    // whole
                      ClipCase{50, 310, 50, 310, 30, 10, 0, 0, 1},  // top 10 rows at the bottom
                      ClipCase{-10, 60, 0, 60, 20, 25, 10, 0, 1},   // columns 10 on at x 0
                      ClipCase{50, -5, 50, 0, 30, 20, 0, 5, 1},     // rows 5 on at y 0
                      ClipCase{220, 60, 220, 60, 20, 25, 0, 0, 1},  // cut at the right edge
                      ClipCase{50, 320, 0, 0, 0, 0, 0, 0, 1},       // drawn, nothing visible
                      ClipCase{240, 60, 0, 0, 0, 0, 0, 0, 1},
                      ClipCase{50, -25, 0, 0, 0, 0, 0, 0, 1},  // y + height = 0
                      ClipCase{241, 60, 0, 0, 0, 0, 0, 0, 0},  // wholly outside
                      ClipCase{50, 321, 0, 0, 0, 0, 0, 0, 0},
                      ClipCase{-31, 60, 0, 0, 0, 0, 0, 0, 0},
                      ClipCase{50, -26, 0, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) {
      // Test names cannot contain a minus sign, so it is spelled out: (-10, 60) becomes
      // AtMinus10_60.
      auto coordinate = [](int v) {
        return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v);
      };
      return "At" + coordinate(info.param.x) + "_" + coordinate(info.param.y);
    });

TEST_F(SpriteTest, DrawnAgainElsewhereLeavesNoTrail) {
  auto image = MakeImage16(30, 25, Picture);
  SpritePtr sprite = Make(image.get(), nullptr, 0, 0, 30, 25);
  // Clipped on the left, so picture columns 10 to 29 show at frame columns 0 to 19.
  sprite->Draw(-10, 60, 0);
  // Marks found at the old place after this can only come from the second draw, which has to
  // restore the old pixels before it paints the new ones.
  ClearMarks();
  sprite->Draw(20, 62, 0);  // overlaps the first place
  // The old place is restored and marked, the new one shows the whole width from column 0.
  for (int y = 60; y < 85; ++y) {
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(At(x, y), Background(x, y));
      EXPECT_TRUE(Marked(x, y));
    }
  }
  for (int y = 62; y < 87; ++y) {
    for (int x = 20; x < 50; ++x) ASSERT_EQ(At(x, y), Picture(x - 20, y - 62));
  }
  sprite->Erase();
  ExpectBackgroundOnly();
}

TEST_F(SpriteTest, ALaterDrawOutsideTheFrameErasesTheOldPlace) {
  auto image = MakeImage16(30, 25, Picture);
  SpritePtr sprite = Make(image.get(), nullptr, 0, 0, 30, 25);
  sprite->Draw(10, 10, 0);
  // x 241 fails the position test, yet the old place must still be erased; otherwise the sprite
  // would stay visible at (10, 10).
  sprite->Draw(241, 10, 0);
  ExpectBackgroundOnly();
  EXPECT_EQ(sprite->lastX, 241);
  // Redraw goes back to the last requested position, here the refused 241, and not to the last
  // place where something was visible.
  sprite->Redraw(0);  // tries the same place again
  ExpectBackgroundOnly();
  EXPECT_EQ(sprite->drawn, 0);
}

TEST_F(SpriteTest, BlackIsTransparentWithoutAMaskAtAnyFade) {
  // Every other pixel black; the rest white.
  auto image =
      MakeImage16(8, 8, [](int x, int y) { return (x + y) % 2 ? uint16_t{0} : uint16_t{0xFFFF}; });
  for (uint8_t fade : {0, 125, 255}) {
    // Cast because a uint8_t would be printed as a character.
    SCOPED_TRACE(int(fade));
    // Each fade starts from a fresh frame, clear marks and a new sprite, so nothing carries over
    // from the pass before.
    FillFrame(Background);
    ClearMarks();
    SpritePtr sprite = Make(image.get(), nullptr, 0, 0, 8, 8);
    sprite->Draw(5, 5, fade);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if ((x + y) % 2 == 0) {
          // Only the mark is checked for white pixels, since their colour depends on the fade. At
          // 255 they are invisible and still marked.
          EXPECT_TRUE(Marked(5 + x, 5 + y));
        } else {
          EXPECT_EQ(At(5 + x, 5 + y), Background(5 + x, 5 + y));
          EXPECT_FALSE(Marked(5 + x, 5 + y));
        }
      }
    }
    sprite->Erase();
    ExpectBackgroundOnly();
  }
}

// The second sprite saves what it covers, including pixels of the first. Undoing the draws last to
// first hands each sprite the frame it found.
TEST_F(SpriteTest, OverlappingSpritesErasedInReverseOrderRestoreTheBackground) {
  auto image = MakeImage16(30, 25, Picture);
  SpritePtr first = Make(image.get(), nullptr, 0, 0, 30, 25);
  SpritePtr second = Make(image.get(), nullptr, 0, 0, 20, 20);
  first->Draw(100, 100, 0);
  second->Draw(110, 110, 0);
  second->Erase();
  // The first is whole again where the second stood.
  EXPECT_EQ(At(115, 115), Picture(15, 15));
  first->Erase();
  ExpectBackgroundOnly();
}

// Fixes the cost of the wrong order. The first erase puts the background back even where the
// second sprite lies, and the second erase then writes back its saved copy, so the first sprite's
// pixel (15, 15) reappears at (115, 115). Code that draws overlapping sprites has to erase them in
// reverse.
TEST_F(SpriteTest, OverlappingSpritesErasedInDrawingOrderLeaveTheFirstBehind) {
  auto image = MakeImage16(30, 25, Picture);
  SpritePtr first = Make(image.get(), nullptr, 0, 0, 30, 25);
  SpritePtr second = Make(image.get(), nullptr, 0, 0, 20, 20);
  first->Draw(100, 100, 0);
  second->Draw(110, 110, 0);
  first->Erase();
  second->Erase();  // puts back what it saved: the first sprite's pixels
  EXPECT_EQ(At(115, 115), Picture(15, 15));
}

// One 4 x 4 frame per value k + 1, side by side.
uint16_t Strip(int x, int) { return static_cast<uint16_t>(x / 4 + 1); }

TEST_F(SpriteTest, TenFramesDrawnElevenTimesComeRoundAgain) {
  auto image = MakeImage16(40, 4, Strip);
  AnimatedPtr sprite = MakeAnimated(image.get(), nullptr, 4, 4, 10);
  ASSERT_NE(sprite, nullptr);
  std::vector<int> shown;
  for (int i = 0; i < 11; ++i) {
    // Six calls to Draw and then five to Redraw, to show that both move the animation on in the
    // same way.
    if (i < 6) {
      sprite->Draw(10, 10, 0);
    } else {
      sprite->Redraw(0);
    }
    // Frame k is painted with the value k + 1, which keeps frame 0 from being transparent black;
    // subtracting 1 gives the frame number.
    shown.push_back(At(10, 10) - 1);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

TEST_F(SpriteTest, AnimationMovesOnEvenWhereNothingIsVisible) {
  auto image = MakeImage16(40, 4, Strip);
  AnimatedPtr sprite = MakeAnimated(image.get(), nullptr, 4, 4, 10);
  sprite->Draw(10, 320, 0);  // passes the position test, shows nothing
  sprite->Draw(10, 400, 0);  // fails it: the frame stays
  sprite->Draw(10, 10, 0);
  // The first draw used up frame 0 unseen and the refused one used none, so this draw shows frame
  // 1, whose value is 2.
  EXPECT_EQ(At(10, 10), 2);
}

TEST_F(SpriteTest, AnAnimatedCopyStartsWhereTheOriginalWasAndRunsOnItsOwn) {
  auto image = MakeImage16(40, 4, Strip);
  AnimatedPtr original = MakeAnimated(image.get(), nullptr, 4, 4, 10);
  // Shows frames 0, 1 and 2, which leaves frame 3 as the next one for the original and for a copy
  // made now.
  for (int i = 0; i < 3; ++i) original->Draw(10, 10, 0);
  AnimatedPtr copy(render::MakeAnimatedSpriteFrom(*original));
  ASSERT_NE(copy, nullptr);
  // With a shared buffer, each sprite would overwrite the background the other had saved.
  EXPECT_NE(copy->saveUnder, original->saveUnder);
  copy->Draw(50, 50, 0);
  copy->Draw(50, 50, 0);
  original->Draw(10, 10, 0);
  // The copy's two draws showed frames 3 and 4. The original's next draw still shows 3, so neither
  // moves the other on.
  EXPECT_EQ(At(50, 50) - 1, 4);
  EXPECT_EQ(At(10, 10) - 1, 3);
}

TEST_F(SpriteTest, APlainCopyOfAnAnimatedSpriteShowsItsSourceRectangle) {
  auto image = MakeImage16(40, 4, Strip);
  // Calls the maker directly because MakeAnimated fixes the source origin at 0, and this case
  // needs column 8. With frames 4 wide, columns 8 to 11 hold the value 8 / 4 + 1 = 3.
  AnimatedPtr animated(render::MakeAnimatedSprite(image.get(), nullptr, BackBuffer, DirtyMap,
                                                  kFrameWidth, kFrameHeight, 0, 8, 4, 4, 40, 1));
  ASSERT_NE(animated, nullptr);
  SpritePtr copy(render::MakeSpriteFrom(*animated));
  ASSERT_NE(copy, nullptr);
  copy->Draw(0, 0, 0);
  // The second draw shows that the plain copy does not step to another frame.
  copy->Draw(0, 0, 0);
  EXPECT_EQ(At(0, 0), 3);  // column 8 every time
  animated->Draw(20, 0, 0);
  EXPECT_EQ(At(20, 0), 1);  // the strip itself starts at column 0
}

TEST_F(SpriteTest, AMaskBlendsAndEraseRestoresWhatWasUnder) {
  auto image = MakeImage16(10, 10, [](int, int) { return uint16_t{0xFFFF}; });
  auto mask = MakeMask(10, 10, [](int x, int) { return uint8_t(x * 28); });  // 0 to 252
  SpritePtr sprite = Make(image.get(), mask.get(), 0, 0, 10, 10);
  FillFrame([](int, int) { return uint16_t{0}; });
  sprite->Draw(0, 0, 0);
  EXPECT_EQ(At(0, 0), 0);  // alpha 0
  EXPECT_FALSE(Marked(0, 0));
  // The expected value comes from BlendPixel itself, so this checks that the mask's alpha reaches
  // the blend. The arithmetic is checked against hand-worked values in SpriteBlendTest.
  EXPECT_EQ(At(9, 0), render::BlendPixel(0, 0xFFFF, 252, true));
  EXPECT_TRUE(Marked(9, 0));
  sprite->Erase();
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(x, 0), 0);
}

TEST_F(SpriteTest, AMaskWithItsOwnOriginStaysPut) {
  // Colour from column 14, mask from column 0 where only the first column is opaque.
  auto image = MakeImage16(40, 5, Picture);
  auto mask = MakeMask(40, 5, [](int x, int) { return x == 0 ? uint8_t{255} : uint8_t{0}; });
  // The last two arguments put the mask's origin at (0, 0) while colour starts at column 14. If
  // the mask followed the colour it would be read from column 14, where alpha is 0, and nothing
  // would show.
  SpritePtr sprite = Make(image.get(), mask.get(), 0, 14, 10, 5, 0, 0);
  ASSERT_NE(sprite, nullptr);
  sprite->Draw(0, 0, 0);
  EXPECT_EQ(At(0, 0), Picture(14, 0));
  EXPECT_EQ(At(1, 0), Background(1, 0));
}

TEST_F(SpriteTest, AMaskFollowsTheAnimationFrames) {
  auto image = MakeImage16(8, 2, [](int x, int) { return uint16_t(x + 1); });
  // Frame 0 opaque in its left column, frame 1 in its right one.
  auto mask =
      MakeMask(8, 2, [](int x, int) { return (x == 0 || x == 7) ? uint8_t{255} : uint8_t{0}; });
  // With frames 4 wide, frame 1 covers columns 4 to 7, so the mask's opaque column 7 lands at x 3,
  // where the picture's value is 7 + 1 = 8.
  AnimatedPtr sprite = MakeAnimated(image.get(), mask.get(), 4, 2, 2);
  sprite->Draw(0, 0, 0);
  EXPECT_EQ(At(0, 0), 1);
  EXPECT_EQ(At(3, 0), Background(3, 0));
  // This draw also has to remove frame 0's pixel at x 0, since frame 1 is transparent there and
  // would not paint over it.
  sprite->Draw(0, 0, 0);
  EXPECT_EQ(At(0, 0), Background(0, 0));
  EXPECT_EQ(At(3, 0), 8);
}

TEST_F(SpriteTest, NothingIsDrawnThroughAMaskWithoutAlphaOrFromAnImageWithoutPixels) {
  auto image = MakeImage16(40, 4, Strip);
  auto mask = MakeMask(40, 4, [](int, int) { return uint8_t{255}; });
  AnimatedPtr sprite = MakeAnimated(image.get(), mask.get(), 4, 4, 10);
  // Taken away after the sprite was made, so it is the draw that has to notice the missing alpha.
  mask->alphaBytes.reset();
  sprite->Draw(10, 10, 0);
  EXPECT_EQ(sprite->drawn, 0);
  ExpectBackgroundOnly();
  EXPECT_EQ(CountMarks(), 0);

  // Without a mask the sprite falls back to treating black as transparent, and the strip holds no
  // black.
  sprite->mask = nullptr;
  sprite->Draw(10, 10, 0);
  EXPECT_EQ(At(10, 10), 2);  // the failed draw still moved the animation on
}

// One sprite pixel blended over one frame pixel. The mark is listed separately because a pixel can
// be marked without changing.
struct BlendCase {
  bool is565;
  uint8_t alpha;
  uint8_t fade;
  uint16_t expected;
  bool marked;
};

class SpriteBlendTest : public SpriteTest, public ::testing::WithParamInterface<BlendCase> {};

// Sprite pixel over frame pixel, worked out by hand from the 8-bit channels:
// 5-6-5: frame 0x1234 = (16, 68, 160), sprite 0xE7A5 = (224, 244, 40);
// 5-5-5: frame 0x1234 = (32, 136, 160), sprite 0x67A5 = (200, 232, 40).
TEST_P(SpriteBlendTest, FadeSubtractsFromAlpha) {
  const BlendCase& c = GetParam();
  const uint16_t frame = 0x1234;
  // The second value is the first with its top bit cleared, the bit that 5-5-5 leaves unused. The
  // frame word stays 0x1234 and simply reads as another colour in each layout.
  const uint16_t picture = c.is565 ? 0xE7A5 : 0x67A5;
  auto image = MakeImage16(
      1, 1, [&](int, int) { return picture; }, c.is565);
  auto mask = MakeMask(1, 1, [&](int, int) { return c.alpha; });
  SpritePtr sprite = Make(image.get(), mask.get(), 0, 0, 1, 1);
  FillFrame([&](int, int) { return frame; });
  sprite->Draw(3, 4, c.fade);
  EXPECT_EQ(At(3, 4), c.expected);
  EXPECT_EQ(Marked(3, 4), c.marked);
}

// The k in these notes is alpha less fade, and a channel becomes (frame * (255 - k) + sprite * k)
// / 255. For k 130 in 5-6-5 the channels 122, 157 and 98 are cut to 15, 39 and 12, which pack into
// 0x7CEC. A k of 0 is marked when alpha is 255, but a pixel with alpha 0 is not.
INSTANTIATE_TEST_SUITE_P(
    Fades, SpriteBlendTest,
    ::testing::Values(BlendCase{true, 255, 0, 0xE7A5, true},
                      // k 130: (16*125+224*130)/255 = 122, (68*125+244*130)/255 = 157, 98
                      BlendCase{true, 255, 125, 0x7CEC, true},
                      // k 85: 85, 126, 120
                      BlendCase{true, 255, 170, 0x53EF, true},
                      BlendCase{true, 255, 255, 0x1234, true},   // invisible, still marked
                      BlendCase{true, 100, 170, 0x1234, false},  // less opaque than the fade
                      BlendCase{true, 0, 0, 0x1234, false}, BlendCase{false, 255, 0, 0x67A5, true},
                      // k 130: 117, 184, 98
                      BlendCase{false, 255, 125, 0x3AEC, true},
                      // k 85: 88, 168, 120
                      BlendCase{false, 255, 170, 0x2EAF, true},
                      BlendCase{false, 255, 255, 0x1234, true},
                      BlendCase{false, 200, 125, 0x2A8F, true}),  // k 75: 81, 164, 124
    [](const auto& info) {
      // Layout, alpha and fade together must differ between cases, because test names have to be
      // unique within a suite.
      return std::string(info.param.is565 ? "Rgb565" : "Rgb555") + "_Alpha" +
             std::to_string(info.param.alpha) + "_Fade" + std::to_string(info.param.fade);
    });

struct RefusalCase {
  const char* name;
  uint16_t srcY, srcX, width, height, rowLength;
  uint16_t maskWidth, maskHeight;  // 0: no mask
  uint16_t maskY, maskX;
  bool made;
};

class SpriteMakerTest : public SpriteTest, public ::testing::WithParamInterface<RefusalCase> {};

// The picture is 20 x 10.
TEST_P(SpriteMakerTest, RefusesRectanglesThatWouldReadOutsideThePictures) {
  const RefusalCase& c = GetParam();
  auto image = MakeImage16(20, 10, Picture);
  // Made even when the case has no mask; it is then empty, and the call below passes null in its
  // place.
  auto mask = MakeMask(c.maskWidth, c.maskHeight, [](int, int) { return uint8_t{255}; });
  SpritePtr sprite(render::MakeSprite(image.get(), c.maskWidth != 0 ? mask.get() : nullptr,
                                      BackBuffer, DirtyMap, kFrameWidth, kFrameHeight, c.srcY,
                                      c.srcX, c.width, c.height, c.rowLength, c.maskY, c.maskX));
  EXPECT_EQ(sprite != nullptr, c.made);
}

constexpr uint16_t kSame = render::kSameAsSource;

// A rectangle may end exactly on the picture's edge: 5 + 15 = 20 and 2 + 8 = 10 pass, while 3 + 8
// = 11 rows or 6 + 15 = 21 columns fail. In mask_too_narrow the 10 columns would fit a mask 15
// wide, but the row length of 20 does not, so the mask has to span a whole row as well. A mask
// with its own origin is measured from there: 5 + 5 = 10 rows fit and 6 + 5 = 11 do not.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, SpriteMakerTest,
    ::testing::Values(RefusalCase{"exact_fit", 2, 5, 15, 8, 20, 0, 0, kSame, kSame, true},
                      RefusalCase{"too_low", 3, 0, 20, 8, 20, 0, 0, kSame, kSame, false},
                      RefusalCase{"too_wide", 0, 6, 15, 10, 20, 0, 0, kSame, kSame, false},
                      RefusalCase{"row_too_long", 0, 0, 20, 10, 21, 0, 0, kSame, kSame, false},
                      RefusalCase{"mask_fits", 0, 0, 20, 10, 20, 20, 10, kSame, kSame, true},
                      RefusalCase{"mask_too_short", 0, 0, 20, 10, 20, 20, 9, kSame, kSame, false},
                      RefusalCase{"mask_too_narrow", 0, 0, 10, 10, 20, 15, 10, kSame, kSame, false},
                      RefusalCase{"own_mask_origin", 0, 10, 10, 5, 20, 20, 10, 5, 0, true},
                      RefusalCase{"own_mask_origin_outside", 0, 10, 10, 5, 20, 20, 10, 6, 11,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, MakersRefuseAPictureWithoutPixelsAndAStripLongerThanIt) {
  auto image = MakeImage16(40, 4, Strip);
  EXPECT_NE(MakeAnimated(image.get(), nullptr, 4, 4, 10), nullptr);
  // Eleven frames of 4 need 44 columns and the strip has 40.
  EXPECT_EQ(MakeAnimated(image.get(), nullptr, 4, 4, 11), nullptr);
  auto mask = MakeMask(36, 4, [](int, int) { return uint8_t{255}; });
  // The picture is long enough for ten frames, but the mask's 36 columns cover only nine.
  EXPECT_EQ(MakeAnimated(image.get(), mask.get(), 4, 4, 10), nullptr);

  render::DecodedImage empty;
  empty.width = 40;
  empty.height = 4;
  // The size is filled in and the rectangle fits it, so the refusal comes from the missing pixels.
  EXPECT_EQ(Make(&empty, nullptr, 0, 0, 4, 4), nullptr);
  EXPECT_EQ(MakeAnimated(&empty, nullptr, 4, 4, 1), nullptr);
}

TEST_F(SpriteTest, DeletingThroughASpritePointerFreesAnAnimatedSprite) {
  auto image = MakeImage16(40, 4, Strip);
  // The animated sprite is held through the plain sprite's pointer type, so the deletion below
  // goes through the base type.
  SpritePtr held = render::MakeAnimatedSprite(image.get(), nullptr, BackBuffer, DirtyMap,
                                              kFrameWidth, kFrameHeight, 0, 0, 4, 4, 40, 10);
  held->Draw(0, 0, 0);
  held.reset();            // the sanitizers and valgrind see any mismatch
  EXPECT_EQ(At(0, 0), 1);  // deleting leaves the pixels in the frame
}

}  // namespace
