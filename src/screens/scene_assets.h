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
  DecodedImage* BackgroundImage = nullptr;
  Sprite* BackgroundSprite = nullptr;

  DecodedImage* ScoreImage = nullptr;
  DecodedImage* ScoreMask = nullptr;
  std::array<Sprite*, kDigits> ScoreDigitsOne{};
  std::array<Sprite*, kDigits> ScoreDigitsTwo{};

  std::array<DecodedImage*, kColumns> ThumbImages{};
  std::array<AnimatedSprite*, kColumns> ThumbSprites{};
  std::array<Button*, kColumns> ThumbButtons{};

  std::array<DecodedImage*, kColumns> MarkOneImages{};
  std::array<DecodedImage*, kColumns> MarkOneMasks{};
  std::array<AnimatedSprite*, kColumns> MarkOneSprites{};
  std::array<Button*, kColumns> MarkOneButtons{};

  std::array<DecodedImage*, kColumns> MarkTwoImages{};
  std::array<DecodedImage*, kColumns> MarkTwoMasks{};
  std::array<AnimatedSprite*, kColumns> MarkTwoSprites{};
  std::array<Button*, kColumns> MarkTwoButtons{};

  std::array<DecodedImage*, kColumns> SmallMarkOneImages{};
  std::array<DecodedImage*, kColumns> SmallMarkOneMasks{};
  std::array<AnimatedSprite*, kColumns> SmallMarkOneSprites{};

  std::array<DecodedImage*, kColumns> SmallMarkTwoImages{};
  std::array<DecodedImage*, kColumns> SmallMarkTwoMasks{};
  std::array<AnimatedSprite*, kColumns> SmallMarkTwoSprites{};

  std::array<DecodedImage*, kModes> ModeSelectedImages{};
  std::array<AnimatedSprite*, kModes> ModeSelectedSprites{};
  std::array<Button*, kModes> ModeSelectedButtons{};

  std::array<DecodedImage*, kModes> ModeDeselectedImages{};
  std::array<AnimatedSprite*, kModes> ModeDeselectedSprites{};
  std::array<Button*, kModes> ModeDeselectedButtons{};

  DecodedImage* StartImage = nullptr;
  DecodedImage* StartMask = nullptr;
  AnimatedSprite* StartSprite = nullptr;
  Button* StartButton = nullptr;

  DecodedImage* WordsImage = nullptr;
  DecodedImage* WordsMask = nullptr;
  AnimatedSprite* TitleSprite = nullptr;
  Sprite* MarkOneLabel = nullptr;
  Sprite* MarkTwoLabel = nullptr;
  Sprite* BackgroundLabel = nullptr;

  DecodedImage* SelectionImage = nullptr;
  AnimatedSprite* MarkOneFrame = nullptr;
  Sprite* MarkTwoFrame = nullptr;
  Sprite* BackgroundFrame = nullptr;

  // Refers to the buttons above, in the order the pen handlers test them.
  std::array<Button*, kSelectionButtonCount> SelectionButtons{};

  DecodedImage* XButtonImage = nullptr;
  DecodedImage* XButtonMask = nullptr;
  Sprite* XButtonSprite = nullptr;
  Button* XButton = nullptr;

  DecodedImage* HDividerImage = nullptr;
  std::array<Sprite*, 2> HDividers{};
  DecodedImage* VDividerImage = nullptr;
  std::array<Sprite*, 2> VDividers{};

  DecodedImage* BackButtonImage = nullptr;
  DecodedImage* BackButtonMask = nullptr;
  AnimatedSprite* BackButtonSprite = nullptr;
  Button* BackButton = nullptr;

  // Remade by every match start from the chosen themes.
  std::array<AnimatedSprite*, kCells> BoardMarksOne{};
  std::array<AnimatedSprite*, kCells> BoardMarksTwo{};
  // Refer to the small-mark sprites; own nothing.
  AnimatedSprite* IndicatorOne = nullptr;
  AnimatedSprite* IndicatorTwo = nullptr;
};

extern SceneAssets sceneAssets;

// 0 when everything was built, 2 at the first thing that could not be.
int LoadSceneAssets(platform::DeviceContext deviceContext);
// Closes the package, then deletes every object and clears its slot (scene_release.cpp).
void ReleaseSceneAssets();

}  // namespace screens
