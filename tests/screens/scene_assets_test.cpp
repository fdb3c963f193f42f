// SPDX-License-Identifier: MIT
// Building every picture, sprite and button of the two screens at once, and giving up cleanly
// at the first one that cannot be made.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "package/program_package.h"
#include "screens/logo_screen.h"
#include "screens/package_entries.h"
#include "screens/scene_fixture.h"

namespace scene_test {
namespace {

using screens::kColumns;
using screens::kModes;

// Builds the scene from test packages and inspects the result in sceneAssets and in the frame.
// LoadScene writes the given entries to a package, opens it and returns the loader's code: 0 for a
// full scene, 2 when something it needs is missing. A failed build leaves behind what it had made,
// and ReleaseSceneAssets then has to empty the slots. Later backgrounds and the logos are read
// outside the build, so their absence shows only when they are used.
TEST_F(SceneTest, TheBuiltSceneShowsTheFirstBackdropWithTheCloseButton) {
  ASSERT_EQ(LoadScene(korvane_test::GamePackageEntries()), 0);
  EXPECT_EQ(FramePixel(0, 0), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(239, 319), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(218, 4), ColourOf("XButton.png"));
  EXPECT_EQ(FramePixel(234, 20), ColourOf("XButton.png"));
  EXPECT_EQ(FramePixel(217, 4), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(235, 4), ColourOf("Sky.jpg"));
  ASSERT_NE(Assets().xButton, nullptr);
  EXPECT_EQ(Assets().xButton->IsShown(), 1);
  // The backdrop is not kept as a picture.
  EXPECT_EQ(Assets().backgroundImage, nullptr);
  EXPECT_EQ(Assets().backgroundSprite, nullptr);
}

TEST_F(SceneTest, EverySlotIsFilledAndTheSelectionButtonsAreInTestOrder) {
  ASSERT_EQ(LoadScene(korvane_test::GamePackageEntries()), 0);
  screens::SceneAssets& a = Assets();
  for (int i = 0; i < screens::kDigits; ++i) {
    EXPECT_NE(a.scoreDigitsOne[i], nullptr);
    EXPECT_NE(a.scoreDigitsTwo[i], nullptr);
  }
  for (int i = 0; i < kColumns; ++i) {
    EXPECT_NE(a.smallMarkOneSprites[i], nullptr);
    EXPECT_NE(a.smallMarkTwoSprites[i], nullptr);
  }
  EXPECT_NE(a.titleSprite, nullptr);
  EXPECT_NE(a.markTwoFrame, nullptr);
  EXPECT_NE(a.backgroundFrame, nullptr);
  EXPECT_NE(a.hDividers[1], nullptr);
  EXPECT_NE(a.vDividers[1], nullptr);
  EXPECT_NE(a.backButton, nullptr);
  // Borrowed pointers to buttons owned by the other slots: 3 thumbnails, 3 + 3 marks, 4 + 4 modes
  // and Start, 18 in all.
  const std::array<render::Button*, screens::kSelectionButtonCount> expected = {
      a.thumbButtons[0].get(),          a.thumbButtons[1].get(),
      a.thumbButtons[2].get(),          a.markOneButtons[0].get(),
      a.markOneButtons[1].get(),        a.markOneButtons[2].get(),
      a.markTwoButtons[0].get(),        a.markTwoButtons[1].get(),
      a.markTwoButtons[2].get(),        a.modeSelectedButtons[0].get(),
      a.modeSelectedButtons[1].get(),   a.modeSelectedButtons[2].get(),
      a.modeSelectedButtons[3].get(),   a.modeDeselectedButtons[0].get(),
      a.modeDeselectedButtons[1].get(), a.modeDeselectedButtons[2].get(),
      a.modeDeselectedButtons[3].get(), a.startButton.get()};
  EXPECT_EQ(a.selectionButtons, expected);
  // The comparison above would also hold with null on both sides, so each entry is checked for a
  // real button too.
  for (render::Button* b : a.selectionButtons) ASSERT_NE(b, nullptr);
  // The mark strips animate: 10 and 20 frames of 50 x 50.
  EXPECT_EQ(a.markOneSprites[0]->frameCount, 10);
  EXPECT_EQ(a.markOneSprites[2]->frameCount, 20);
  EXPECT_EQ(a.markTwoSprites[1]->frameCount, 10);
  EXPECT_EQ(a.markTwoSprites[2]->frameCount, 20);
}

TEST_F(SceneTest, EachScoreDigitLooksThroughItsOwnPartOfTheMask) {
  ASSERT_EQ(LoadScene(korvane_test::GamePackageEntries()), 0);
  // Each digit is a 17-pixel window into one shared mask, and windows may overlap: digit 0 covers
  // 0 to 16, digit 1 starts at 14. The picture and mask origins must agree for each digit.
  const uint16_t origins[] = {0, 14, 28, 46};
  for (int digit = 0; digit < screens::kDigits; ++digit) {
    for (render::Sprite* sprite :
         {Assets().scoreDigitsOne[digit].get(), Assets().scoreDigitsTwo[digit].get()}) {
      EXPECT_EQ(sprite->srcX, origins[digit]);
      EXPECT_EQ(sprite->width, 17);
      EXPECT_EQ(sprite->MaskX(), origins[digit]);
      EXPECT_EQ(sprite->mask, Assets().scoreMask.get());
    }
  }
}

TEST_F(SceneTest, WithoutAPackageNothingIsBuilt) {
  EXPECT_EQ(screens::LoadSceneAssets(Backend().Window().GetDC()), 2);
  ASSERT_TRUE(MakeProgramPackage());  // a record whose file could not be opened
  EXPECT_EQ(screens::LoadSceneAssets(Backend().Window().GetDC()), 2);
  EXPECT_EQ(Assets().scoreImage, nullptr);
}

// Every picture and mask of the package's table is needed: without it the scene is not built,
// a later background cannot be chosen, or the logo screen lacks its logo.
std::vector<const char*> PictureEntries() {
  std::vector<const char*> names;
  for (const screens::PackageEntryNeed& entry : screens::kPackageEntries) {
    // Sounds are left out. A picture added to the table gets its own test case without a change
    // here.
    if (entry.kind != screens::EntryKind::kSound) names.push_back(entry.name);
  }
  return names;
}

bool IsLogo(const std::string& name) {
  return name == "Fernhollow.png" || name == "Orrinworks.png";
}

class MissingPictureTest : public SceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingPictureTest, AnyMissingPictureStopsWhatNeedsItAndWhatWasMadeIsReleased) {
  const auto entries = korvane_test::Without(korvane_test::GamePackageEntries(), GetParam());
  if (IsLogo(GetParam())) {
    // The scene build does not read the logos, so it must succeed; the gap shows only in
    // ShowLogos.
    ASSERT_EQ(LoadScene(entries), 0);
    screens::ShowLogos(Backend().Window().GetDC());
    const screens::LogoState& logos = screens::logoState;
    // Which slot is empty depends on the picture taken out. Either way the second logo must not
    // appear, so a missing first logo stops the second as well.
    EXPECT_TRUE(logos.logoOne == nullptr || logos.logoTwo == nullptr);
    EXPECT_EQ(FramePixel(120, 200), 0) << "the second logo's place stays black";
    // The fixture's destructor releases the scene but not the logos.
    screens::ReleaseLogos();
    return;
  }
  // Column 0 is skipped because its background is part of the build, so it belongs to the last
  // branch.
  for (int column = 1; column < kColumns; ++column) {
    if (GetParam() != std::string(screens::BackgroundFiles[column])) continue;
    // A later background is read when it is chosen; without it the first stays.
    ASSERT_EQ(LoadScene(entries), 0);
    // StartOnSelectionScreen would load the complete package, so its remaining steps are repeated
    // here. Level 3 opens every column.
    WriteLevel(3);
    EXPECT_TRUE(game::NewMatch());
    Step();
    PassGuard();
    Tap(ColumnCentre(column), kThumbRowCentre);
    EXPECT_EQ(FramePixel(239, 319), ColourOf(screens::BackgroundFiles[0]));
    return;
  }
  EXPECT_EQ(LoadScene(entries), 2);
  // The fixture's destructor releases once more, so this call must also cope with empty slots.
  screens::ReleaseSceneAssets();
  EXPECT_EQ(Assets().scoreImage, nullptr);
  EXPECT_EQ(Assets().markOneImages[0], nullptr);
  EXPECT_EQ(Assets().xButton, nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryPicture, MissingPictureTest, ::testing::ValuesIn(PictureEntries()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so Sky.jpg
                           // becomes Sky_jpg.
                           std::string name = info.param;
                           for (char& c : name) {
                             // isalnum is undefined for negative values other than EOF, which a
                             // plain char can hold.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST_F(SceneTest, AStopHalfWayKeepsTheObjectsMadeBeforeIt) {
  // Start's picture is made after the mode buttons and before the title, so the buttons exist and
  // the title was not reached.
  EXPECT_EQ(LoadScene(korvane_test::Without(korvane_test::GamePackageEntries(), "Start.png")), 2);
  EXPECT_NE(Assets().modeDeselectedButtons[3], nullptr);
  EXPECT_NE(Assets().startImage, nullptr) << "the failed picture stays in its slot";
  EXPECT_EQ(Assets().startSprite, nullptr);
  EXPECT_EQ(Assets().titleSprite, nullptr);
}

}  // namespace
}  // namespace scene_test
