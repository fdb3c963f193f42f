// SPDX-License-Identifier: MIT
#include "screens/scene_assets.h"

#include <new>

#include "app/shell.h"
#include "app/shell_state.h"
#include "game/match_state.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/selection_screen.h"

namespace screens {

using render::SpriteSetRow;

const std::array<const char*, kColumns> BackgroundFiles = {"Sky.jpg", "Ocean.jpg", "Sand.jpg"};

SceneAssets sceneAssets;

namespace {

constexpr uint16_t kScoreImageWidth = 63;
constexpr uint16_t kDigitWidth = 17;
constexpr uint16_t kDigitHeight = 25;
constexpr std::array<uint16_t, kDigits> kDigitX = {0, 14, 28, 46};
constexpr uint16_t kWordsImageWidth = 205;
constexpr uint16_t kCloseButtonMargin = 5;
constexpr int32_t kCloseButtonY = 4;

int CloseClicked(int32_t, int32_t, uintptr_t, Button*) {
  app::CloseApplication();
  return 0;
}

int BackClicked(int32_t, int32_t, uintptr_t, Button*) {
  game::NewMatch();
  return 0;
}

Sprite* MakeDigit(uint16_t srcX) {
  // Each digit looks through the mask under its own rectangle of the strip.
  return render::MakeSprite(sceneAssets.ScoreImage, sceneAssets.ScoreMask, render::BackBuffer,
                            render::DirtyMap, DisplayWidth(), DisplayHeight(), 0, srcX, kDigitWidth,
                            kDigitHeight, kScoreImageWidth, render::kSameAsSource,
                            render::kSameAsSource);
}

Sprite* MakeWordsPart(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  return render::MakeSprite(sceneAssets.WordsImage, sceneAssets.WordsMask, render::BackBuffer,
                            render::DirtyMap, DisplayWidth(), DisplayHeight(), y, x, width, height,
                            kWordsImageWidth, render::kSameAsSource, render::kSameAsSource);
}

int PaintFirstBackground(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  a.BackgroundImage = LoadPicture(dc, BackgroundFiles[0], DisplayWidth(), DisplayHeight(), 0);
  if (a.BackgroundImage == nullptr || a.BackgroundImage->DisplayPixels() == nullptr) return 2;
  a.BackgroundSprite = MakeWholeSprite(a.BackgroundImage, nullptr);
  if (a.BackgroundSprite == nullptr) return 2;
  a.BackgroundSprite->Draw(0, 0, 0);
  render::DeleteSprite(a.BackgroundSprite);
  a.BackgroundSprite = nullptr;
  delete a.BackgroundImage;
  a.BackgroundImage = nullptr;
  return 0;
}

int BuildScore(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  const char* names[] = {"Score.png"};
  const char* maskNames[] = {"Score_Alpha.png"};
  const SpriteSetRow rows[] = {
      {kScoreImageWidth, kDigitHeight, 0, 0, kDigitWidth, kDigitHeight, 1}};
  AnimatedSprite* first = nullptr;
  int result = render::BuildSpriteSet(dc, 1, &a.ScoreImage, &a.ScoreMask, &first, names, maskNames,
                                      rows, nullptr, nullptr);
  a.ScoreDigitsOne[0] = first;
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

int BuildChoices(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  const render::ButtonCallback click = OnSelectionButton;
  {
    const char* names[] = {"Sky_thumb.jpg", "Ocean_thumb.jpg", "Sand_thumb.jpg"};
    const SpriteSetRow rows[] = {
        {50, 50, 0, 0, 50, 50, 1}, {50, 50, 0, 0, 50, 50, 1}, {50, 50, 0, 0, 50, 50, 1}};
    int result =
        render::BuildSpriteSet(dc, kColumns, a.ThumbImages.data(), nullptr, a.ThumbSprites.data(),
                               names, nullptr, rows, a.ThumbButtons.data(), click);
    if (result != 0) return result;
  }
  {
    const char* names[] = {"X_Spinning.png", "Starfish.png", "Scorpion.png"};
    const char* maskNames[] = {"X_Spinning_Alpha.png", "Starfish_Alpha.png", "Scorpion_Alpha.png"};
    const SpriteSetRow rows[] = {
        {500, 50, 0, 0, 50, 50, 10}, {1000, 50, 0, 0, 50, 50, 20}, {1000, 50, 0, 0, 50, 50, 20}};
    int result = render::BuildSpriteSet(dc, kColumns, a.MarkOneImages.data(), a.MarkOneMasks.data(),
                                        a.MarkOneSprites.data(), names, maskNames, rows,
                                        a.MarkOneButtons.data(), click);
    if (result != 0) return result;
  }
  {
    const char* names[] = {"O_Spinning.png", "Clam.png", "Cactus.png"};
    const char* maskNames[] = {"O_Spinning_Alpha.png", "Clam_Alpha.png", "Cactus_Alpha.png"};
    const SpriteSetRow rows[] = {
        {500, 50, 0, 0, 50, 50, 10}, {500, 50, 0, 0, 50, 50, 10}, {1000, 50, 0, 0, 50, 50, 20}};
    int result = render::BuildSpriteSet(dc, kColumns, a.MarkTwoImages.data(), a.MarkTwoMasks.data(),
                                        a.MarkTwoSprites.data(), names, maskNames, rows,
                                        a.MarkTwoButtons.data(), click);
    if (result != 0) return result;
  }
  const SpriteSetRow smallRows[] = {
      {25, 25, 0, 0, 25, 25, 1}, {25, 25, 0, 0, 25, 25, 1}, {25, 25, 0, 0, 25, 25, 1}};
  {
    const char* names[] = {"Small_X_Spinning.png", "Small_Starfish.png", "Small_Scorpion.png"};
    const char* maskNames[] = {"Small_X_Spinning_Alpha.png", "Small_Starfish_Alpha.png",
                               "Small_Scorpion_Alpha.png"};
    int result = render::BuildSpriteSet(dc, kColumns, a.SmallMarkOneImages.data(),
                                        a.SmallMarkOneMasks.data(), a.SmallMarkOneSprites.data(),
                                        names, maskNames, smallRows, nullptr, nullptr);
    if (result != 0) return result;
  }
  {
    const char* names[] = {"Small_O_Spinning.png", "Small_Clam.png", "Small_Cactus.png"};
    const char* maskNames[] = {"Small_O_Spinning_Alpha.png", "Small_Clam_Alpha.png",
                               "Small_Cactus_Alpha.png"};
    int result = render::BuildSpriteSet(dc, kColumns, a.SmallMarkTwoImages.data(),
                                        a.SmallMarkTwoMasks.data(), a.SmallMarkTwoSprites.data(),
                                        names, maskNames, smallRows, nullptr, nullptr);
    if (result != 0) return result;
  }
  const SpriteSetRow modeRows[] = {{47, 24, 0, 0, 47, 24, 1},
                                   {47, 24, 0, 0, 47, 24, 1},
                                   {47, 24, 0, 0, 47, 24, 1},
                                   {47, 24, 0, 0, 47, 24, 1}};
  {
    const char* names[] = {"2-Player_Selected.png", "Easy_Selected.png", "Medium_Selected.png",
                           "Hard_Selected.png"};
    int result = render::BuildSpriteSet(dc, kModes, a.ModeSelectedImages.data(), nullptr,
                                        a.ModeSelectedSprites.data(), names, nullptr, modeRows,
                                        a.ModeSelectedButtons.data(), click);
    if (result != 0) return result;
  }
  {
    const char* names[] = {"2-Player_Deselected.png", "Easy_Deselected.png",
                           "Medium_Deselected.png", "Hard_Deselected.png"};
    int result = render::BuildSpriteSet(dc, kModes, a.ModeDeselectedImages.data(), nullptr,
                                        a.ModeDeselectedSprites.data(), names, nullptr, modeRows,
                                        a.ModeDeselectedButtons.data(), click);
    if (result != 0) return result;
  }
  const char* names[] = {"Start.png"};
  const char* maskNames[] = {"StartA.png"};
  const SpriteSetRow rows[] = {{100, 50, 0, 0, 100, 50, 1}};
  return render::BuildSpriteSet(dc, 1, &a.StartImage, &a.StartMask, &a.StartSprite, names,
                                maskNames, rows, &a.StartButton, click);
}

int BuildWordsAndFrames(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  {
    const char* names[] = {"Words.png"};
    const char* maskNames[] = {"Words_Alpha.png"};
    const SpriteSetRow rows[] = {{kWordsImageWidth, 65, 0, 0, 196, 32, 1}};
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
  const SpriteSetRow rows[] = {{52, 52, 0, 0, 52, 52, 1}};
  int result = render::BuildSpriteSet(dc, 1, &a.SelectionImage, nullptr, &a.MarkOneFrame, names,
                                      nullptr, rows, nullptr, nullptr);
  if (result != 0) return result;
  a.MarkTwoFrame = MakeWholeSprite(a.SelectionImage, nullptr);
  if (a.MarkTwoFrame == nullptr) return 2;
  a.BackgroundFrame = MakeWholeSprite(a.SelectionImage, nullptr);
  if (a.BackgroundFrame == nullptr) return 2;
  return 0;
}

void FillSelectionButtons() {
  SceneAssets& a = sceneAssets;
  size_t next = 0;
  for (Button* b : a.ThumbButtons) a.SelectionButtons[next++] = b;
  for (Button* b : a.MarkOneButtons) a.SelectionButtons[next++] = b;
  for (Button* b : a.MarkTwoButtons) a.SelectionButtons[next++] = b;
  for (Button* b : a.ModeSelectedButtons) a.SelectionButtons[next++] = b;
  for (Button* b : a.ModeDeselectedButtons) a.SelectionButtons[next++] = b;
  a.SelectionButtons[next] = a.StartButton;
}

int BuildCloseButton(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  a.XButtonImage = LoadPicture(dc, "XButton.png", 17, 17, 0);
  if (a.XButtonImage == nullptr || a.XButtonImage->DisplayPixels() == nullptr) return 2;
  a.XButtonMask = LoadPicture(dc, "XButtonA.png", 17, 17, 1);
  if (a.XButtonMask == nullptr || a.XButtonMask->AlphaBytes() == nullptr) return 2;
  a.XButtonSprite = MakeWholeSprite(a.XButtonImage, a.XButtonMask);
  if (a.XButtonSprite == nullptr) return 2;
  a.XButton = new (std::nothrow) Button(a.XButtonSprite, nullptr, CloseClicked, nullptr, nullptr);
  if (a.XButton == nullptr) return 2;
  a.XButton->ShowAt(DisplayWidth() - a.XButtonSprite->Width() - kCloseButtonMargin, kCloseButtonY,
                    0);
  return 0;
}

// A divider set of one entry, and the second line as a plain sprite made from the first.
int BuildDivider(platform::DeviceContext dc, const char* name, uint16_t width, uint16_t height,
                 DecodedImage** image, std::array<Sprite*, 2>& dividers) {
  const char* names[] = {name};
  const SpriteSetRow rows[] = {{width, height, 0, 0, width, height, 1}};
  AnimatedSprite* first = nullptr;
  int result =
      render::BuildSpriteSet(dc, 1, image, nullptr, &first, names, nullptr, rows, nullptr, nullptr);
  dividers[0] = first;
  if (result != 0) return result;
  dividers[1] = render::MakeSpriteFrom(*first);
  return dividers[1] == nullptr ? 2 : 0;
}

int BuildGameItems(platform::DeviceContext dc) {
  SceneAssets& a = sceneAssets;
  int result = BuildDivider(dc, "Divider_Horizontal.png", 230, 4, &a.HDividerImage, a.HDividers);
  if (result != 0) return result;
  result = BuildDivider(dc, "Divider_Vertical.png", 4, 230, &a.VDividerImage, a.VDividers);
  if (result != 0) return result;
  const char* names[] = {"BackButton.png"};
  const char* maskNames[] = {"BackButton_Alpha.png"};
  const SpriteSetRow rows[] = {{36, 22, 0, 0, 36, 22, 1}};
  return render::BuildSpriteSet(dc, 1, &a.BackButtonImage, &a.BackButtonMask, &a.BackButtonSprite,
                                names, maskNames, rows, &a.BackButton, BackClicked);
}

template <typename T>
void DeleteImage(T*& slot) {
  delete slot;
  slot = nullptr;
}

void DeletePlain(Sprite*& slot) {
  if (slot != nullptr) render::DeleteSprite(slot);
  slot = nullptr;
}

void DeleteAnimated(AnimatedSprite*& slot) {
  if (slot != nullptr) render::DeleteSprite(slot);
  slot = nullptr;
}

// Entry 0 of a mixed slot array came from a sprite set.
void DeleteMixed(Sprite*& slot, bool animated) {
  if (slot != nullptr) {
    if (animated) {
      render::DeleteSprite(static_cast<AnimatedSprite*>(slot));
    } else {
      render::DeleteSprite(slot);
    }
  }
  slot = nullptr;
}

void DeleteButton(Button*& slot) {
  delete slot;
  slot = nullptr;
}

}  // namespace

uint16_t DisplayWidth() { return static_cast<uint16_t>(render::keptDisplayProperties.width); }
uint16_t DisplayHeight() { return static_cast<uint16_t>(render::keptDisplayProperties.height); }

DecodedImage* LoadPicture(platform::DeviceContext deviceContext, const char* name, uint16_t width,
                          uint16_t height, uint8_t maskOnly) {
  auto* image = new (std::nothrow) DecodedImage;
  if (image == nullptr) return nullptr;
  return render::LoadImage(image, deviceContext, render::programPackage, name, width, height,
                           static_cast<int32_t>(render::keptDisplayProperties.formatFlags),
                           render::LowColourDisplay, 24, maskOnly);
}

Sprite* MakeWholeSprite(DecodedImage* image, DecodedImage* mask) {
  return render::MakeSprite(image, mask, render::BackBuffer, render::DirtyMap, DisplayWidth(),
                            DisplayHeight(), 0, 0, image->Width(), image->Height(), image->Width(),
                            render::kSameAsSource, render::kSameAsSource);
}

int LoadSceneAssets(platform::DeviceContext deviceContext) {
  if (render::programPackage == nullptr || render::programPackage->file == nullptr) return 2;
  int result = PaintFirstBackground(deviceContext);
  if (result == 0) result = BuildScore(deviceContext);
  if (result == 0) result = BuildChoices(deviceContext);
  if (result == 0) result = BuildWordsAndFrames(deviceContext);
  if (result != 0) return result;
  FillSelectionButtons();
  result = BuildCloseButton(deviceContext);
  if (result == 0) result = BuildGameItems(deviceContext);
  if (result != 0) return result;
  app::shellState.assetsLoaded = 1;
  return 0;
}

void ReleaseSceneAssets() {
  if (render::programPackage != nullptr) ClosePackage(render::programPackage);
  SceneAssets& a = sceneAssets;
  DeleteButton(a.BackButton);
  DeleteAnimated(a.BackButtonSprite);
  DeleteImage(a.BackButtonImage);
  DeleteImage(a.BackButtonMask);
  DeleteButton(a.XButton);
  DeletePlain(a.XButtonSprite);
  DeleteImage(a.XButtonImage);
  DeleteImage(a.XButtonMask);
  for (int i = 0; i < 2; ++i) {
    DeleteMixed(a.HDividers[i], i == 0);
    DeleteMixed(a.VDividers[i], i == 0);
  }
  DeleteImage(a.HDividerImage);
  DeleteImage(a.VDividerImage);
  for (int column = 0; column < kColumns; ++column) {
    DeleteButton(a.ThumbButtons[column]);
    DeleteButton(a.MarkOneButtons[column]);
    DeleteButton(a.MarkTwoButtons[column]);
    DeleteAnimated(a.SmallMarkOneSprites[column]);
    DeleteAnimated(a.SmallMarkTwoSprites[column]);
    DeleteAnimated(a.ThumbSprites[column]);
    DeleteAnimated(a.MarkOneSprites[column]);
    DeleteAnimated(a.MarkTwoSprites[column]);
    DeleteImage(a.SmallMarkOneImages[column]);
    DeleteImage(a.SmallMarkOneMasks[column]);
    DeleteImage(a.SmallMarkTwoImages[column]);
    DeleteImage(a.SmallMarkTwoMasks[column]);
    DeleteImage(a.ThumbImages[column]);
    DeleteImage(a.MarkOneImages[column]);
    DeleteImage(a.MarkOneMasks[column]);
    DeleteImage(a.MarkTwoImages[column]);
    DeleteImage(a.MarkTwoMasks[column]);
  }
  for (int mode = 0; mode < kModes; ++mode) {
    DeleteButton(a.ModeSelectedButtons[mode]);
    DeleteButton(a.ModeDeselectedButtons[mode]);
    DeleteAnimated(a.ModeSelectedSprites[mode]);
    DeleteAnimated(a.ModeDeselectedSprites[mode]);
  }
  for (int digit = 0; digit < kDigits; ++digit) {
    DeleteMixed(a.ScoreDigitsOne[digit], digit == 0);
    DeleteMixed(a.ScoreDigitsTwo[digit], false);
  }
  for (int mode = 0; mode < kModes; ++mode) {
    DeleteImage(a.ModeSelectedImages[mode]);
    DeleteImage(a.ModeDeselectedImages[mode]);
  }
  DeleteImage(a.ScoreImage);
  DeleteImage(a.ScoreMask);
  DeleteButton(a.StartButton);
  DeleteAnimated(a.StartSprite);
  DeleteImage(a.StartImage);
  DeleteImage(a.StartMask);
  DeleteAnimated(a.TitleSprite);
  DeletePlain(a.MarkOneLabel);
  DeletePlain(a.MarkTwoLabel);
  DeletePlain(a.BackgroundLabel);
  DeleteImage(a.WordsImage);
  DeleteImage(a.WordsMask);
  DeleteAnimated(a.MarkOneFrame);
  DeletePlain(a.MarkTwoFrame);
  DeletePlain(a.BackgroundFrame);
  DeleteImage(a.SelectionImage);
  for (int cell = 0; cell < kCells; ++cell) {
    DeleteAnimated(a.BoardMarksOne[cell]);
    DeleteAnimated(a.BoardMarksTwo[cell]);
  }
  DeleteImage(a.BackgroundImage);
  DeletePlain(a.BackgroundSprite);
  a.SelectionButtons.fill(nullptr);
  a.IndicatorOne = nullptr;
  a.IndicatorTwo = nullptr;
}

}  // namespace screens
