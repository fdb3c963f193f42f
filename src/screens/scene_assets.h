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
// Sprites made on the same image: scoreDigitsOne, hDividers, vDividers.
struct SceneAssets {
  DecodedImagePtr backgroundImage;
  SpritePtr backgroundSprite;

  DecodedImagePtr scoreImage;
  DecodedImagePtr scoreMask;
  std::array<SpritePtr, kDigits> scoreDigitsOne;
  std::array<SpritePtr, kDigits> scoreDigitsTwo;

  std::array<DecodedImagePtr, kColumns> thumbImages;
  std::array<AnimatedSpritePtr, kColumns> thumbSprites;
  std::array<ButtonPtr, kColumns> thumbButtons;

  std::array<DecodedImagePtr, kColumns> markOneImages;
  std::array<DecodedImagePtr, kColumns> markOneMasks;
  std::array<AnimatedSpritePtr, kColumns> markOneSprites;
  std::array<ButtonPtr, kColumns> markOneButtons;

  std::array<DecodedImagePtr, kColumns> markTwoImages;
  std::array<DecodedImagePtr, kColumns> markTwoMasks;
  std::array<AnimatedSpritePtr, kColumns> markTwoSprites;
  std::array<ButtonPtr, kColumns> markTwoButtons;

  std::array<DecodedImagePtr, kColumns> smallMarkOneImages;
  std::array<DecodedImagePtr, kColumns> smallMarkOneMasks;
  std::array<AnimatedSpritePtr, kColumns> smallMarkOneSprites;

  std::array<DecodedImagePtr, kColumns> smallMarkTwoImages;
  std::array<DecodedImagePtr, kColumns> smallMarkTwoMasks;
  std::array<AnimatedSpritePtr, kColumns> smallMarkTwoSprites;

  std::array<DecodedImagePtr, kModes> modeSelectedImages;
  std::array<AnimatedSpritePtr, kModes> modeSelectedSprites;
  std::array<ButtonPtr, kModes> modeSelectedButtons;

  std::array<DecodedImagePtr, kModes> modeDeselectedImages;
  std::array<AnimatedSpritePtr, kModes> modeDeselectedSprites;
  std::array<ButtonPtr, kModes> modeDeselectedButtons;

  DecodedImagePtr startImage;
  DecodedImagePtr startMask;
  AnimatedSpritePtr startSprite;
  ButtonPtr startButton;

  DecodedImagePtr wordsImage;
  DecodedImagePtr wordsMask;
  AnimatedSpritePtr titleSprite;
  SpritePtr markOneLabel;
  SpritePtr markTwoLabel;
  SpritePtr backgroundLabel;

  DecodedImagePtr selectionImage;
  AnimatedSpritePtr markOneFrame;
  SpritePtr markTwoFrame;
  SpritePtr backgroundFrame;

  // Refers to the buttons above, in the order the pen handlers test them.
  std::array<Button*, kSelectionButtonCount> selectionButtons{};

  DecodedImagePtr xButtonImage;
  DecodedImagePtr xButtonMask;
  SpritePtr xButtonSprite;
  ButtonPtr xButton;

  DecodedImagePtr hDividerImage;
  std::array<SpritePtr, 2> hDividers;
  DecodedImagePtr vDividerImage;
  std::array<SpritePtr, 2> vDividers;

  DecodedImagePtr backButtonImage;
  DecodedImagePtr backButtonMask;
  AnimatedSpritePtr backButtonSprite;
  ButtonPtr backButton;

  // Remade by every match start from the chosen themes.
  std::array<AnimatedSpritePtr, kCells> boardMarksOne;
  std::array<AnimatedSpritePtr, kCells> boardMarksTwo;
  // Refer to the small-mark sprites; own nothing.
  AnimatedSprite* indicatorOne = nullptr;
  AnimatedSprite* indicatorTwo = nullptr;
};

extern SceneAssets sceneAssets;

// 0 when everything was built, 2 at the first thing that could not be.
[[nodiscard]] int LoadSceneAssets(platform::DeviceContext deviceContext);
// Closes the package, then empties every slot, which frees what it owns (scene_release.cpp).
void ReleaseSceneAssets();

}  // namespace screens
