// SPDX-License-Identifier: MIT
// Building sets of pictures, masks, animated sprites and buttons from the program's package.
#include <gtest/gtest.h>

#include "package/program_package.h"
#include "render/button.h"
#include "render/render_context.h"
#include "render_fixture.h"

namespace {

using render::AnimatedSprite;
using render::Button;
using render::DecodedImage;
using render::SpriteSetRow;
using render_test::EncodePng;
using render_test::FrameTest;
using render_test::TestPackage;

// Runs render::BuildSpriteSet against a small package of flat grey pictures: complete builds, a
// zero count, missing arrays and entries that fail part way. The fixture writes the pictures into
// a package and installs it as the program's, and the tests then ask for entries by name. Results
// land in the arrays of a Slots, which owns them, and each row gives a picture's size, its source
// rectangle and its frame count. The builder's result is 0 on success and 2 in the failures tested
// here. Clicks reach the assertions through a file-wide counter.
std::vector<uint8_t> Flat(int width, int height, uint8_t grey) {
  return EncodePng(width, height, std::vector<uint8_t>(size_t(width) * height * 3, grey));
}

// The click callback is a plain function with no state of its own, so the count lives here and a
// test that reads it has to reset it first.
int clicks = 0;
int CountClick(int32_t, int32_t, uintptr_t, Button*) { return ++clicks; }

// Owns whatever a build filled, as the scene assets do.
struct Slots {
  // One more than the full build asks for, which leaves a slot to prove untouched; the failure
  // cases use all three.
  static constexpr int kCount = 3;
  // Members are destroyed in reverse order, so the buttons go before the sprites they point at,
  // and the sprites before their masks and pictures.
  render::DecodedImagePtr images[kCount];
  render::DecodedImagePtr masks[kCount];
  render::AnimatedSpritePtr sprites[kCount];
  render::ButtonPtr buttons[kCount];
};

class SpriteSetTest : public FrameTest {
 protected:
  void SetUp() override {
    // Has to come first: the base SetUp sets programPackage to null and would undo the assignment
    // below.
    FrameTest::SetUp();
    package = std::make_unique<TestPackage>(
        std::vector<TestPackage::Entry>{{"Strip.png", Flat(40, 4, 200)},
                                        {"Strip_Alpha.png", Flat(40, 4, 255)},
                                        {"Single.png", Flat(6, 5, 100)},
                                        {"Single_Alpha.png", Flat(6, 5, 255)},
                                        {"NoMask.png", Flat(6, 5, 50)}});
    programPackage = package->get();
  }
  void TearDown() override {
    // Cleared while the package is still alive; the member that owns it is destroyed after
    // TearDown, and the global would then dangle.
    programPackage = nullptr;
    FrameTest::TearDown();
  }
  std::unique_ptr<TestPackage> package;
};

// Ten frames of 4 x 4 side by side take up the whole 40 pixel width.
const SpriteSetRow kStrip{40, 4, 0, 0, 4, 4, 10};
const SpriteSetRow kSingle{6, 5, 0, 0, 6, 5, 1};

TEST_F(SpriteSetTest, BuildsEveryEntryWithMasksAndButtons) {
  Slots slots;
  // The second name differs in case from the stored "Single.png", so the build succeeds only if
  // names are matched without regard to case.
  const char* names[] = {"Strip.png", "single.PNG"};
  const char* maskNames[] = {"Strip_Alpha.png", "Single_Alpha.png"};
  const SpriteSetRow rows[] = {kStrip, kSingle};
  clicks = 0;
  ASSERT_EQ(render::BuildSpriteSet(nullptr, 2, slots.images, slots.masks, slots.sprites, names,
                                   maskNames, rows, slots.buttons, CountClick),
            0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(slots.images[i], nullptr);
    EXPECT_NE(slots.images[i]->pixels16, nullptr) << "converted at once";
    ASSERT_NE(slots.masks[i], nullptr);
    EXPECT_NE(slots.masks[i]->AlphaBytes(), nullptr);
    ASSERT_NE(slots.sprites[i], nullptr);
    EXPECT_EQ(slots.sprites[i]->mask, slots.masks[i].get());
    EXPECT_EQ(slots.sprites[i]->screenWidth, 240);
    // The row length is the width of the whole picture, not of one frame: 40 for the strip, whose
    // frames are 4 wide.
    EXPECT_EQ(slots.sprites[i]->rowLength, rows[i].imageWidth);
    ASSERT_NE(slots.buttons[i], nullptr);
    EXPECT_EQ(slots.buttons[i]->normalSprite, slots.sprites[i].get());
    EXPECT_EQ(slots.buttons[i]->pressedSprite, nullptr);
  }
  EXPECT_EQ(slots.sprites[0]->frameCount, 10);
  EXPECT_EQ(slots.images[2], nullptr);

  // The button covers 6 x 5 pixels from (10, 10), so pressing and releasing at (11, 11) both fall
  // inside it and make one click.
  slots.buttons[1]->ShowAt(10, 10, 0);
  slots.buttons[1]->PenDown(11, 11, 1);
  slots.buttons[1]->PenUp(11, 11, 0);
  EXPECT_EQ(clicks, 1);
  // Grey 100 drawn opaque: 5-6-5 of (96, 100, 96).
  EXPECT_EQ(render::BackBuffer[10 * 240 + 10], (100 >> 3) << 11 | (100 >> 2) << 5 | (100 >> 3));
}

TEST_F(SpriteSetTest, WithoutMasksOrButtonsTheSpritesHaveNone) {
  Slots slots;
  const char* names[] = {"NoMask.png"};
  // With a single entry, the address of one row serves as the whole array of rows.
  ASSERT_EQ(render::BuildSpriteSet(nullptr, 1, slots.images, nullptr, slots.sprites, names, nullptr,
                                   &kSingle, nullptr, nullptr),
            0);
  EXPECT_EQ(slots.sprites[0]->mask, nullptr);
}

TEST_F(SpriteSetTest, CountZeroTouchesNoSlotAndMissingArraysFail) {
  Slots slots;
  // A picture placed beforehand shows whether a count of zero clears or replaces a slot.
  slots.images[0] = std::make_unique<DecodedImage>();
  const DecodedImage* held = slots.images[0].get();
  const char* names[] = {"Strip.png"};
  EXPECT_EQ(render::BuildSpriteSet(nullptr, 0, slots.images, nullptr, slots.sprites, names, nullptr,
                                   &kStrip, nullptr, nullptr),
            0);
  EXPECT_EQ(slots.images[0].get(), held);
  slots.images[0].reset();
  // From here each call leaves out one needed array while the rest stay valid: first the pictures,
  // then the sprites, then the names.
  EXPECT_EQ(render::BuildSpriteSet(nullptr, 1, nullptr, nullptr, slots.sprites, names, nullptr,
                                   &kStrip, nullptr, nullptr),
            2);
  EXPECT_EQ(render::BuildSpriteSet(nullptr, 1, slots.images, nullptr, nullptr, names, nullptr,
                                   &kStrip, nullptr, nullptr),
            2);
  EXPECT_EQ(render::BuildSpriteSet(nullptr, 1, slots.images, nullptr, slots.sprites, nullptr,
                                   nullptr, &kStrip, nullptr, nullptr),
            2);
  // Mask names with nowhere to keep the masks.
  const char* maskNames[] = {"Strip_Alpha.png"};
  EXPECT_EQ(render::BuildSpriteSet(nullptr, 1, slots.images, nullptr, slots.sprites, names,
                                   maskNames, &kStrip, nullptr, nullptr),
            2);
}

// Describes the middle one of three entries, and what slot 1 holds once the build has stopped. The
// name becomes the test's suffix, so it is limited to letters, digits and underscores.
struct FailureCase {
  const char* name;
  const char* second;
  const char* secondMask;
  SpriteSetRow secondRow;
  bool imageFilled, maskFilled, maskHasAlpha;
};

class SpriteSetFailureTest : public SpriteSetTest,
                             public ::testing::WithParamInterface<FailureCase> {};

// The entries on either side are good. A complete slot 0 and an empty slot 2 therefore show that
// entries are built in order and that nothing after the failure is attempted.
TEST_P(SpriteSetFailureTest, StopsAtTheFirstEntryThatCannotBeMadeKeepingWhatWasFilled) {
  const FailureCase& c = GetParam();
  Slots slots;
  const char* names[] = {"Strip.png", c.second, "Single.png"};
  const char* maskNames[] = {"Strip_Alpha.png", c.secondMask, "Single_Alpha.png"};
  const SpriteSetRow rows[] = {kStrip, c.secondRow, kSingle};
  EXPECT_EQ(render::BuildSpriteSet(nullptr, 3, slots.images, slots.masks, slots.sprites, names,
                                   maskNames, rows, slots.buttons, CountClick),
            2);
  EXPECT_NE(slots.buttons[0], nullptr);
  // A filled slot does not mean a successful load: with missing_picture the image object is there
  // although the package has no such entry.
  EXPECT_EQ(slots.images[1] != nullptr, c.imageFilled);
  EXPECT_EQ(slots.masks[1] != nullptr, c.maskFilled);
  if (c.maskFilled) {
    // Read only when the mask slot is filled. The missing_mask case leaves a mask object without
    // alpha bytes.
    EXPECT_EQ(slots.masks[1]->AlphaBytes() != nullptr, c.maskHasAlpha);
  }
  EXPECT_EQ(slots.sprites[1], nullptr);
  EXPECT_EQ(slots.buttons[1], nullptr);
  EXPECT_EQ(slots.images[2], nullptr);
}

// In rectangle_outside the rectangle is 6 high in a picture 5 high. Picture and mask both load,
// and the failure comes when the sprite is made.
INSTANTIATE_TEST_SUITE_P(
    Failures, SpriteSetFailureTest,
    ::testing::Values(FailureCase{"missing_picture", "Nothing.png", "Single_Alpha.png", kSingle,
                                  true, false, false},
                      FailureCase{"missing_mask", "Single.png", "Nothing_Alpha.png", kSingle, true,
                                  true, false},
                      FailureCase{"rectangle_outside", "Single.png", "Single_Alpha.png",
                                  SpriteSetRow{6, 5, 0, 0, 6, 6, 1}, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
