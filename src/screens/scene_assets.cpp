// SPDX-License-Identifier: MIT
#include "screens/scene_assets.h"

#include "game/match_state.h"
#include "game/shell_calls.h"
#include "package/program_package.h"
#include "platform/make_or_null.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/package_entries.h"
#include "screens/selection_screen.h"

namespace screens {

using render::SpriteSetRow;

const std::array<const char*, kColumns> BackgroundFiles = {"Sky.jpg", "Ocean.jpg", "Sand.jpg"};

SceneAssets sceneAssets;

namespace {

constexpr uint16_t kScoreImageWidth = FindPackageEntry("Score.png")->width;
constexpr uint16_t kDigitWidth = 17;
constexpr uint16_t kDigitHeight = 25;
constexpr std::array<uint16_t, kDigits> kDigitX = {0, 14, 28, 46};
constexpr uint16_t kWordsImageWidth = FindPackageEntry("Words.png")->width;
constexpr uint16_t kCloseButtonMargin = 5;
constexpr int32_t kCloseButtonY = 4;

// A sprite set's row for the named picture: its size as the package table gives it, cut into
// frames from its top left corner. A name the table lacks does not compile.
constexpr SpriteSetRow RowOf(const char* name, uint16_t frameWidth, uint16_t frameHeight,
                             uint16_t frameCount = 1) {
  const PackageEntryNeed& entry = *FindPackageEntry(name);
  return {entry.width, entry.height, 0, 0, frameWidth, frameHeight, frameCount};
}

// The row of a picture shown whole.
constexpr SpriteSetRow WholeRowOf(const char* name) {
  const PackageEntryNeed& entry = *FindPackageEntry(name);
  return RowOf(name, entry.width, entry.height);
}

int CloseClicked(int32_t, int32_t, uintptr_t, Button*) {
  game::shellCalls.closeProgram();
  return 0;
}

int BackClicked(int32_t, int32_t, uintptr_t, Button*) {
  // False only when the start-up closed the program, after which nothing follows here.
  static_cast<void>(game::NewMatch());
  return 0;
}

SpritePtr MakeDigit(uint16_t srcX) {
  // Each digit looks through the mask under its own rectangle of the strip.
  return render::MakeSprite(sceneAssets.ScoreImage.get(), sceneAssets.ScoreMask.get(),
                            render::BackBuffer, render::DirtyMap, DisplayWidth(), DisplayHeight(),
                            0, srcX, kDigitWidth, kDigitHeight, kScoreImageWidth,
                            render::kSameAsSource, render::kSameAsSource);
}

SpritePtr MakeWordsPart(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  return render::MakeSprite(sceneAssets.WordsImage.get(), sceneAssets.WordsMask.get(),
                            render::BackBuffer, render::DirtyMap, DisplayWidth(), DisplayHeight(),
                            y, x, width, height, kWordsImageWidth, render::kSameAsSource,
                            render::kSameAsSource);
}

int PaintFirstBackground(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  a.BackgroundImage = LoadPicture(dc, BackgroundFiles[0], DisplayWidth(), DisplayHeight(), 0);
  if (a.BackgroundImage == nullptr || a.BackgroundImage->DisplayPixels() == nullptr) return 2;
  a.BackgroundSprite = MakeWholeSprite(a.BackgroundImage.get(), nullptr);
  if (a.BackgroundSprite == nullptr) return 2;
  a.BackgroundSprite->Draw(0, 0, 0);
  a.BackgroundSprite.reset();
  a.BackgroundImage.reset();
  return 0;
}

int BuildScore(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  const char* names[] = {"Score.png"};
  const char* maskNames[] = {"Score_Alpha.png"};
  constexpr SpriteSetRow rows[] = {RowOf("Score.png", kDigitWidth, kDigitHeight)};
  AnimatedSpritePtr first;
  int result = render::BuildSpriteSet(dc, 1, &a.ScoreImage, &a.ScoreMask, &first, names, maskNames,
                                      rows, nullptr, nullptr);
  a.ScoreDigitsOne[0] = std::move(first);
  if (result != 0) return result;
  for (int digit = 1; digit < kDigits; ++digit) {
    a.ScoreDigitsOne[digit] = MakeDigit(kDigitX[digit]);
    if (a.ScoreDigitsOne[digit] == nullptr) return 2;
  }
  for (int digit = 0; digit < kDigits; ++digit) {
    a.ScoreDigitsTwo[digit] = MakeDigit(kDigitX[digit]);
    if (a.ScoreDigitsTwo[digit] == nullptr) return 2;
  }
  return 0;
}

// The pictures of the selection screen's choices, a group to a row, in the order they are built.
constexpr const char* kThumbNames[] = {"Sky_thumb.jpg", "Ocean_thumb.jpg", "Sand_thumb.jpg"};
constexpr SpriteSetRow kThumbRows[] = {WholeRowOf("Sky_thumb.jpg"), WholeRowOf("Ocean_thumb.jpg"),
                                       WholeRowOf("Sand_thumb.jpg")};
constexpr const char* kMarkOneNames[] = {"X_Spinning.png", "Starfish.png", "Scorpion.png"};
constexpr const char* kMarkOneMaskNames[] = {"X_Spinning_Alpha.png", "Starfish_Alpha.png",
                                             "Scorpion_Alpha.png"};
constexpr SpriteSetRow kMarkOneRows[] = {RowOf("X_Spinning.png", 50, 50, 10),
                                         RowOf("Starfish.png", 50, 50, 20),
                                         RowOf("Scorpion.png", 50, 50, 20)};
constexpr const char* kMarkTwoNames[] = {"O_Spinning.png", "Clam.png", "Cactus.png"};
constexpr const char* kMarkTwoMaskNames[] = {"O_Spinning_Alpha.png", "Clam_Alpha.png",
                                             "Cactus_Alpha.png"};
constexpr SpriteSetRow kMarkTwoRows[] = {RowOf("O_Spinning.png", 50, 50, 10),
                                         RowOf("Clam.png", 50, 50, 10),
                                         RowOf("Cactus.png", 50, 50, 20)};
constexpr const char* kSmallOneNames[] = {"Small_X_Spinning.png", "Small_Starfish.png",
                                          "Small_Scorpion.png"};
constexpr const char* kSmallOneMaskNames[] = {
    "Small_X_Spinning_Alpha.png", "Small_Starfish_Alpha.png", "Small_Scorpion_Alpha.png"};
constexpr const char* kSmallTwoNames[] = {"Small_O_Spinning.png", "Small_Clam.png",
                                          "Small_Cactus.png"};
constexpr const char* kSmallTwoMaskNames[] = {"Small_O_Spinning_Alpha.png", "Small_Clam_Alpha.png",
                                              "Small_Cactus_Alpha.png"};
// The small marks of both sides share one size.
constexpr SpriteSetRow kSmallRows[] = {WholeRowOf("Small_X_Spinning.png"),
                                       WholeRowOf("Small_Starfish.png"),
                                       WholeRowOf("Small_Scorpion.png")};
constexpr const char* kModeSelectedNames[] = {"2-Player_Selected.png", "Easy_Selected.png",
                                              "Medium_Selected.png", "Hard_Selected.png"};
constexpr const char* kModeDeselectedNames[] = {"2-Player_Deselected.png", "Easy_Deselected.png",
                                                "Medium_Deselected.png", "Hard_Deselected.png"};
// Selected and deselected mode pictures share one size.
constexpr SpriteSetRow kModeRows[] = {
    WholeRowOf("2-Player_Selected.png"), WholeRowOf("Easy_Selected.png"),
    WholeRowOf("Medium_Selected.png"), WholeRowOf("Hard_Selected.png")};
constexpr const char* kStartNames[] = {"Start.png"};
constexpr const char* kStartMaskNames[] = {"StartA.png"};
constexpr SpriteSetRow kStartRows[] = {WholeRowOf("Start.png")};

struct ChoiceGroup {
  uint16_t count;
  const char* const* names;
  const char* const* maskNames;  // nullptr: drawn without masks
  const SpriteSetRow* rows;
  DecodedImagePtr* images;
  DecodedImagePtr* masks;
  AnimatedSpritePtr* sprites;
  ButtonPtr* buttons;  // nullptr: shown but not tapped
};

int BuildChoices(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  const ChoiceGroup groups[] = {
      {kColumns, kThumbNames, nullptr, kThumbRows, a.ThumbImages.data(), nullptr,
       a.ThumbSprites.data(), a.ThumbButtons.data()},
      {kColumns, kMarkOneNames, kMarkOneMaskNames, kMarkOneRows, a.MarkOneImages.data(),
       a.MarkOneMasks.data(), a.MarkOneSprites.data(), a.MarkOneButtons.data()},
      {kColumns, kMarkTwoNames, kMarkTwoMaskNames, kMarkTwoRows, a.MarkTwoImages.data(),
       a.MarkTwoMasks.data(), a.MarkTwoSprites.data(), a.MarkTwoButtons.data()},
      {kColumns, kSmallOneNames, kSmallOneMaskNames, kSmallRows, a.SmallMarkOneImages.data(),
       a.SmallMarkOneMasks.data(), a.SmallMarkOneSprites.data(), nullptr},
      {kColumns, kSmallTwoNames, kSmallTwoMaskNames, kSmallRows, a.SmallMarkTwoImages.data(),
       a.SmallMarkTwoMasks.data(), a.SmallMarkTwoSprites.data(), nullptr},
      {kModes, kModeSelectedNames, nullptr, kModeRows, a.ModeSelectedImages.data(), nullptr,
       a.ModeSelectedSprites.data(), a.ModeSelectedButtons.data()},
      {kModes, kModeDeselectedNames, nullptr, kModeRows, a.ModeDeselectedImages.data(), nullptr,
       a.ModeDeselectedSprites.data(), a.ModeDeselectedButtons.data()},
      {1, kStartNames, kStartMaskNames, kStartRows, &a.StartImage, &a.StartMask, &a.StartSprite,
       &a.StartButton},
  };
  for (const ChoiceGroup& g : groups) {
    const render::ButtonCallback click = g.buttons == nullptr ? nullptr : OnSelectionButton;
    const int result = render::BuildSpriteSet(dc, g.count, g.images, g.masks, g.sprites, g.names,
                                              g.maskNames, g.rows, g.buttons, click);
    if (result != 0) return result;
  }
  return 0;
}

int BuildWordsAndFrames(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  {
    const char* names[] = {"Words.png"};
    const char* maskNames[] = {"Words_Alpha.png"};
    constexpr SpriteSetRow rows[] = {RowOf("Words.png", 196, 32)};
    int result = render::BuildSpriteSet(dc, 1, &a.WordsImage, &a.WordsMask, &a.TitleSprite, names,
                                        maskNames, rows, nullptr, nullptr);
    if (result != 0) return result;
    a.MarkOneLabel = MakeWordsPart(93, 36, 30, 26);
    if (a.MarkOneLabel == nullptr) return 2;
    a.MarkTwoLabel = MakeWordsPart(56, 37, 34, 25);
    if (a.MarkTwoLabel == nullptr) return 2;
    a.BackgroundLabel = MakeWordsPart(1, 36, 53, 21);
    if (a.BackgroundLabel == nullptr) return 2;
  }
  const char* names[] = {"Selection.png"};
  constexpr SpriteSetRow rows[] = {WholeRowOf("Selection.png")};
  int result = render::BuildSpriteSet(dc, 1, &a.SelectionImage, nullptr, &a.MarkOneFrame, names,
                                      nullptr, rows, nullptr, nullptr);
  if (result != 0) return result;
  a.MarkTwoFrame = MakeWholeSprite(a.SelectionImage.get(), nullptr);
  if (a.MarkTwoFrame == nullptr) return 2;
  a.BackgroundFrame = MakeWholeSprite(a.SelectionImage.get(), nullptr);
  if (a.BackgroundFrame == nullptr) return 2;
  return 0;
}

void FillSelectionButtons() {
  SceneAssets& a = sceneAssets;
  size_t next = 0;
  const auto add = [&](const auto& group) {
    for (const ButtonPtr& b : group) a.SelectionButtons[next++] = b.get();
  };
  add(a.ThumbButtons);
  add(a.MarkOneButtons);
  add(a.MarkTwoButtons);
  add(a.ModeSelectedButtons);
  add(a.ModeDeselectedButtons);
  a.SelectionButtons[next] = a.StartButton.get();
}

int BuildCloseButton(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  constexpr PackageEntryNeed button = *FindPackageEntry("XButton.png");
  constexpr PackageEntryNeed buttonMask = *FindPackageEntry("XButtonA.png");
  a.XButtonImage = LoadPicture(dc, button.name, button.width, button.height, 0);
  if (a.XButtonImage == nullptr || a.XButtonImage->DisplayPixels() == nullptr) return 2;
  a.XButtonMask = LoadPicture(dc, buttonMask.name, buttonMask.width, buttonMask.height, 1);
  if (a.XButtonMask == nullptr || a.XButtonMask->AlphaBytes() == nullptr) return 2;
  a.XButtonSprite = MakeWholeSprite(a.XButtonImage.get(), a.XButtonMask.get());
  if (a.XButtonSprite == nullptr) return 2;
  a.XButton =
      platform::MakeOrNull<Button>(a.XButtonSprite.get(), nullptr, CloseClicked, nullptr, nullptr);
  if (a.XButton == nullptr) return 2;
  a.XButton->ShowAt(DisplayWidth() - a.XButtonSprite->Width() - kCloseButtonMargin, kCloseButtonY,
                    0);
  return 0;
}

// A divider set of one entry, and the second line as a plain sprite made from the first.
int BuildDivider(platform::DeviceContext dc, const SpriteSetRow& row, const char* name,
                 DecodedImagePtr* image, std::array<SpritePtr, 2>& dividers) {
  const char* names[] = {name};
  const SpriteSetRow rows[] = {row};
  AnimatedSpritePtr first;
  int result =
      render::BuildSpriteSet(dc, 1, image, nullptr, &first, names, nullptr, rows, nullptr, nullptr);
  dividers[0] = std::move(first);
  if (result != 0) return result;
  dividers[1] = render::MakeSpriteFrom(*dividers[0]);
  return dividers[1] == nullptr ? 2 : 0;
}

int BuildGameItems(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  constexpr const char* kHorizontal = "Divider_Horizontal.png";
  constexpr const char* kVertical = "Divider_Vertical.png";
  int result =
      BuildDivider(dc, WholeRowOf(kHorizontal), kHorizontal, &a.HDividerImage, a.HDividers);
  if (result != 0) return result;
  result = BuildDivider(dc, WholeRowOf(kVertical), kVertical, &a.VDividerImage, a.VDividers);
  if (result != 0) return result;
  const char* names[] = {"BackButton.png"};
  const char* maskNames[] = {"BackButton_Alpha.png"};
  constexpr SpriteSetRow rows[] = {WholeRowOf("BackButton.png")};
  return render::BuildSpriteSet(dc, 1, &a.BackButtonImage, &a.BackButtonMask, &a.BackButtonSprite,
                                names, maskNames, rows, &a.BackButton, BackClicked);
}

}  // namespace

int LoadSceneAssets(platform::DeviceContext deviceContext) {
  if (programPackage == nullptr || programPackage->file == nullptr) return 2;
  int result = PaintFirstBackground(deviceContext);
  if (result == 0) result = BuildScore(deviceContext);
  if (result == 0) result = BuildChoices(deviceContext);
  if (result == 0) result = BuildWordsAndFrames(deviceContext);
  if (result != 0) return result;
  FillSelectionButtons();
  result = BuildCloseButton(deviceContext);
  if (result == 0) result = BuildGameItems(deviceContext);
  if (result != 0) return result;
  return 0;
}

void ReleaseSceneAssets() {
  if (programPackage != nullptr) ClosePackage(programPackage);
  sceneAssets = {};
}

}  // namespace screens
