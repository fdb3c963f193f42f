// SPDX-License-Identifier: MIT
// The end of the scene: every object of its slots deleted as the kind it is.
#include "package/program_package.h"
#include "screens/scene_assets.h"

namespace screens {
namespace {

// Takes the slot by reference so that it can be nulled after the delete. Deleting null does
// nothing, so a slot that was never filled, or was already emptied, is fine here.
template <typename T>
void DeleteImage(T*& slot) {
  delete slot;
  slot = nullptr;
}

// Either kind of sprite, as the kind it is.
template <typename S>
void DeleteSpriteIn(S*& slot) {
  // Goes through DeleteSprite because some Sprite slots hold an AnimatedSprite, such as entry 0 of
  // the dividers.
  render::DeleteSprite(slot);
  slot = nullptr;
}

void DeleteButton(Button*& slot) {
  delete slot;
  slot = nullptr;
}

}  // namespace

// Works through the slots by hand, so a slot added to SceneAssets needs its own line here.
void ReleaseSceneAssets() {
  // There may be no package if start-up ended early.
  if (programPackage != nullptr) ClosePackage(programPackage);
  SceneAssets& a = sceneAssets;
  DeleteButton(a.BackButton);
  DeleteSpriteIn(a.BackButtonSprite);
  DeleteImage(a.BackButtonImage);
  DeleteImage(a.BackButtonMask);
  DeleteButton(a.XButton);
  DeleteSpriteIn(a.XButtonSprite);
  DeleteImage(a.XButtonImage);
  DeleteImage(a.XButtonMask);
  // The two lines of a direction are sprites on one image, so both go before that image.
  for (int i = 0; i < 2; ++i) {
    DeleteSpriteIn(a.HDividers[i]);
    DeleteSpriteIn(a.VDividers[i]);
  }
  DeleteImage(a.HDividerImage);
  DeleteImage(a.VDividerImage);
  // Within a column the buttons go first, then the sprites they show, then the pictures and masks
  // under those sprites.
  for (int column = 0; column < kColumns; ++column) {
    DeleteButton(a.ThumbButtons[column]);
    DeleteButton(a.MarkOneButtons[column]);
    DeleteButton(a.MarkTwoButtons[column]);
    DeleteSpriteIn(a.SmallMarkOneSprites[column]);
    DeleteSpriteIn(a.SmallMarkTwoSprites[column]);
    DeleteSpriteIn(a.ThumbSprites[column]);
    DeleteSpriteIn(a.MarkOneSprites[column]);
    DeleteSpriteIn(a.MarkTwoSprites[column]);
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
    DeleteSpriteIn(a.ModeSelectedSprites[mode]);
    DeleteSpriteIn(a.ModeDeselectedSprites[mode]);
  }
  // All eight digits look into the one score strip, which is deleted further down, after this
  // loop.
  for (int digit = 0; digit < kDigits; ++digit) {
    DeleteSpriteIn(a.ScoreDigitsOne[digit]);
    DeleteSpriteIn(a.ScoreDigitsTwo[digit]);
  }
  for (int mode = 0; mode < kModes; ++mode) {
    DeleteImage(a.ModeSelectedImages[mode]);
    DeleteImage(a.ModeDeselectedImages[mode]);
  }
  DeleteImage(a.ScoreImage);
  DeleteImage(a.ScoreMask);
  DeleteButton(a.StartButton);
  DeleteSpriteIn(a.StartSprite);
  DeleteImage(a.StartImage);
  DeleteImage(a.StartMask);
  // The title and the three labels share the words picture and its mask, so these follow the four
  // sprites.
  DeleteSpriteIn(a.TitleSprite);
  DeleteSpriteIn(a.MarkOneLabel);
  DeleteSpriteIn(a.MarkTwoLabel);
  DeleteSpriteIn(a.BackgroundLabel);
  DeleteImage(a.WordsImage);
  DeleteImage(a.WordsMask);
  // Three frames on one image, which goes last.
  DeleteSpriteIn(a.MarkOneFrame);
  DeleteSpriteIn(a.MarkTwoFrame);
  DeleteSpriteIn(a.BackgroundFrame);
  DeleteImage(a.SelectionImage);
  for (int cell = 0; cell < kCells; ++cell) {
    DeleteSpriteIn(a.BoardMarksOne[cell]);
    DeleteSpriteIn(a.BoardMarksTwo[cell]);
  }
  DeleteImage(a.BackgroundImage);
  DeleteSpriteIn(a.BackgroundSprite);
  // These entries are second references to buttons deleted above, so they are only nulled;
  // deleting them here would free each button twice. The indicators likewise point at small-mark
  // sprites that are already gone.
  a.SelectionButtons.fill(nullptr);
  a.IndicatorOne = nullptr;
  a.IndicatorTwo = nullptr;
}

}  // namespace screens
