// SPDX-License-Identifier: MIT
#pragma once
// Every picture, sprite and button of the selection and game screens, decoded once after the
// logos and kept to the end of the run. Each slot owns its object or is empty.
#include <array>
#include <cstdint>

#include "platform/window.h"
#include "render/button.h"
#include "render/decoded_image.h"
#include "render/sprite.h"
#include "screens/scene_pictures.h"

namespace screens {

constexpr int kColumns = 3;  // column 0 always open, 1 from Medium, 2 from Hard
constexpr int kModes = 4;
constexpr int kDigits = 4;  // scores 0 to 3
constexpr int kCells = 9;
constexpr int kSelectionButtonCount = 18;

extern const std::array<const char*, kColumns> BackgroundFiles;

// Slots whose entry 0 comes from a sprite set (an AnimatedSprite) while the rest are plain
// Sprites made on the same image: ScoreDigitsOne, HDividers, VDividers.
struct SceneAssets {
  DecodedImagePtr BackgroundImage;
  SpritePtr BackgroundSprite;

  DecodedImagePtr ScoreImage;
  DecodedImagePtr ScoreMask;
  std::array<SpritePtr, kDigits> ScoreDigitsOne;
  std::array<SpritePtr, kDigits> ScoreDigitsTwo;

  std::array<DecodedImagePtr, kColumns> ThumbImages;
  std::array<AnimatedSpritePtr, kColumns> ThumbSprites;
  std::array<ButtonPtr, kColumns> ThumbButtons;

  std::array<DecodedImagePtr, kColumns> MarkOneImages;
  std::array<DecodedImagePtr, kColumns> MarkOneMasks;
  std::array<AnimatedSpritePtr, kColumns> MarkOneSprites;
  std::array<ButtonPtr, kColumns> MarkOneButtons;

  std::array<DecodedImagePtr, kColumns> MarkTwoImages;
  std::array<DecodedImagePtr, kColumns> MarkTwoMasks;
  std::array<AnimatedSpritePtr, kColumns> MarkTwoSprites;
  std::array<ButtonPtr, kColumns> MarkTwoButtons;

  std::array<DecodedImagePtr, kColumns> SmallMarkOneImages;
  std::array<DecodedImagePtr, kColumns> SmallMarkOneMasks;
  std::array<AnimatedSpritePtr, kColumns> SmallMarkOneSprites;

  std::array<DecodedImagePtr, kColumns> SmallMarkTwoImages;
  std::array<DecodedImagePtr, kColumns> SmallMarkTwoMasks;
  std::array<AnimatedSpritePtr, kColumns> SmallMarkTwoSprites;

  std::array<DecodedImagePtr, kModes> ModeSelectedImages;
  std::array<AnimatedSpritePtr, kModes> ModeSelectedSprites;
  std::array<ButtonPtr, kModes> ModeSelectedButtons;

  std::array<DecodedImagePtr, kModes> ModeDeselectedImages;
  std::array<AnimatedSpritePtr, kModes> ModeDeselectedSprites;
  std::array<ButtonPtr, kModes> ModeDeselectedButtons;

  DecodedImagePtr StartImage;
  DecodedImagePtr StartMask;
  AnimatedSpritePtr StartSprite;
  ButtonPtr StartButton;

  DecodedImagePtr WordsImage;
  DecodedImagePtr WordsMask;
  AnimatedSpritePtr TitleSprite;
  SpritePtr MarkOneLabel;
  SpritePtr MarkTwoLabel;
  SpritePtr BackgroundLabel;

  DecodedImagePtr SelectionImage;
  AnimatedSpritePtr MarkOneFrame;
  SpritePtr MarkTwoFrame;
  SpritePtr BackgroundFrame;

  // Refers to the buttons above, in the order the pen handlers test them.
  std::array<Button*, kSelectionButtonCount> SelectionButtons{};

  DecodedImagePtr XButtonImage;
  DecodedImagePtr XButtonMask;
  SpritePtr XButtonSprite;
  ButtonPtr XButton;

  DecodedImagePtr HDividerImage;
  std::array<SpritePtr, 2> HDividers;
  DecodedImagePtr VDividerImage;
  std::array<SpritePtr, 2> VDividers;

  DecodedImagePtr BackButtonImage;
  DecodedImagePtr BackButtonMask;
  AnimatedSpritePtr BackButtonSprite;
  ButtonPtr BackButton;

  // Remade by every match start from the chosen themes.
  std::array<AnimatedSpritePtr, kCells> BoardMarksOne;
  std::array<AnimatedSpritePtr, kCells> BoardMarksTwo;
  // Refer to the small-mark sprites; own nothing.
  AnimatedSprite* IndicatorOne = nullptr;
  AnimatedSprite* IndicatorTwo = nullptr;
};

extern SceneAssets sceneAssets;

// 0 when everything was built, 2 at the first thing that could not be.
[[nodiscard]] int LoadSceneAssets(platform::DeviceContext deviceContext);
// Closes the package, then empties every slot, which frees what it owns (scene_release.cpp).
void ReleaseSceneAssets();

}  // namespace screens
