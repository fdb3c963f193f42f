// SPDX-License-Identifier: MIT
#include "screens/selection_screen.h"

#include "game/match_state.h"
#include "platform/window.h"
#include "screens/game_screen.h"
#include "screens/scene_assets.h"

namespace screens {

SelectionState selectionState;

namespace {

constexpr std::array<int32_t, kColumns> kColumnX = {60, 120, 180};
constexpr int32_t kBackgroundRowY = 51;
constexpr int32_t kMarkOneRowY = 111;
constexpr int32_t kMarkTwoRowY = 171;
constexpr int32_t kModeRowY = 228;
constexpr int32_t kModeSpacing = 60;
constexpr uint16_t kFirstFrameX = 59;  // around column 0

struct LockFades {
  uint8_t medium;
  uint8_t hard;
  uint8_t ForColumn(int column) const { return column == 1 ? medium : column == 2 ? hard : 0; }
};

LockFades WorkOutLockFades() {
  const int32_t level = game::matchState.unlockedLevel;
  return {static_cast<uint8_t>(level < 2 ? kLockFade : 0),
          static_cast<uint8_t>(level < 3 ? kLockFade : 0)};
}

bool HeadingItemsExist() {
  const SceneAssets& a = sceneAssets;
  return a.StartButton && a.TitleSprite && a.MarkOneLabel && a.MarkTwoLabel && a.BackgroundLabel &&
         a.MarkOneFrame && a.MarkTwoFrame && a.BackgroundFrame;
}

template <size_t N>
bool AllExist(const std::array<ButtonPtr, N>& buttons) {
  for (const ButtonPtr& b : buttons) {
    if (b == nullptr) return false;
  }
  return true;
}

bool ChoiceButtonsExist() {
  const SceneAssets& a = sceneAssets;
  return AllExist(a.ThumbButtons) && AllExist(a.MarkOneButtons) && AllExist(a.MarkTwoButtons);
}

bool ModeButtonsExist() {
  return AllExist(sceneAssets.ModeSelectedButtons) && AllExist(sceneAssets.ModeDeselectedButtons);
}

void DrawHeading() {
  SceneAssets& a = sceneAssets;
  SelectionState& s = selectionState;
  a.StartButton->ShowAt(70, 260, 0);
  a.TitleSprite->Draw(20, 10, 0);
  a.MarkOneLabel->Draw(5, 111, 0);
  a.MarkTwoLabel->Draw(5, 171, 0);
  a.BackgroundLabel->Draw(5, 61, 0);
  if (s.markOneFrameX == 0) {
    s.markOneFrameX = s.markTwoFrameX = s.backgroundFrameX = kFirstFrameX;
  }
  a.MarkOneFrame->Draw(s.markOneFrameX, kMarkOneRowY - 1, 0);
  a.MarkTwoFrame->Draw(s.markTwoFrameX, kMarkTwoRowY - 1, 0);
  a.BackgroundFrame->Draw(s.backgroundFrameX, kBackgroundRowY - 1, 0);
}

void DrawChoices(const LockFades& locks) {
  SceneAssets& a = sceneAssets;
  for (int column = 0; column < kColumns; ++column) {
    const int32_t x = kColumnX[column];
    const uint8_t lock = locks.ForColumn(column);
    if (lock != 0) {
      a.ThumbSprites[column]->Draw(x, kBackgroundRowY, lock);
      a.MarkOneSprites[column]->Draw(x, kMarkOneRowY, lock);
      a.MarkTwoSprites[column]->Draw(x, kMarkTwoRowY, lock);
    } else {
      a.ThumbButtons[column]->ShowAt(x, kBackgroundRowY, 0);
      a.MarkOneButtons[column]->ShowAt(x, kMarkOneRowY, 0);
      a.MarkTwoButtons[column]->ShowAt(x, kMarkTwoRowY, 0);
    }
  }
}

void DrawModes(const LockFades& locks) {
  SceneAssets& a = sceneAssets;
  for (uint32_t k = 0; k < kModes; ++k) {
    const int32_t x = kModeSpacing * static_cast<int32_t>(k);
    if (k == game::matchState.mode) {
      a.ModeSelectedButtons[k]->ShowAt(x, kModeRowY, 0);
    } else if (k == game::kMedium && locks.medium != 0 && a.ModeDeselectedSprites[k]) {
      a.ModeDeselectedSprites[k]->Draw(x, kModeRowY, locks.medium);
    } else if (k == game::kHard && locks.hard != 0 && a.ModeDeselectedSprites[k]) {
      a.ModeDeselectedSprites[k]->Draw(x, kModeRowY, locks.hard);
    } else {
      a.ModeDeselectedButtons[k]->ShowAt(x, kModeRowY, 0);
    }
  }
}

// Chooses column i in all three rows, as if the player had tapped them.
void ChooseNewColumn(int column) {
  SceneAssets& a = sceneAssets;
  // A theme is always chosen; a background that cannot be decoded leaves the one shown, as a
  // tap on it does.
  static_cast<void>(OnSelectionButton(0, 0, 0, a.MarkOneButtons[column].get()));
  static_cast<void>(OnSelectionButton(0, 0, 0, a.MarkTwoButtons[column].get()));
  static_cast<void>(OnSelectionButton(0, 0, 0, a.ThumbButtons[column].get()));
}

int ChangeBackground(uint16_t choice, int32_t x) {
  SceneAssets& a = sceneAssets;
  SelectionState& s = selectionState;
  if (choice == s.backgroundChoice) return 0;
  a.BackgroundFrame->Erase();
  s.backgroundFrameX = static_cast<uint16_t>(x - 1);
  s.backgroundChoice = choice;
  platform::Window& window = platform::GetWindow();
  platform::DeviceContext dc = window.GetDC();
  if (dc == nullptr) return 0;
  a.BackgroundImage = LoadPicture(dc, BackgroundFiles[choice], DisplayWidth(), DisplayHeight(), 0);
  window.ReleaseDC(dc);
  if (a.BackgroundImage == nullptr || a.BackgroundImage->DisplayPixels() == nullptr) {
    // A failed picture is dropped at once, so that it is not kept to the end of the run.
    a.BackgroundImage.reset();
    return 2;
  }
  a.BackgroundSprite = MakeWholeSprite(a.BackgroundImage.get(), nullptr);
  // Every item gives back the old picture under it while that picture is still there.
  HideSelectionScreen();
  if (a.XButton) a.XButton->Hide();
  if (a.BackgroundSprite) {
    a.BackgroundSprite->Draw(0, 0, 0);
    a.BackgroundSprite.reset();
  }
  a.BackgroundImage.reset();
  return 0;
}

}  // namespace

void DrawSelectionScreen() {
  SceneAssets& a = sceneAssets;
  game::MatchState& m = game::matchState;
  const LockFades locks = WorkOutLockFades();
  if (HeadingItemsExist()) DrawHeading();
  if (ChoiceButtonsExist()) DrawChoices(locks);
  if (ModeButtonsExist()) DrawModes(locks);
  if (a.XButton) a.XButton->Redraw();
  if (!ChoiceButtonsExist()) return;
  if (m.mediumJustUnlocked) {
    m.mediumJustUnlocked = 0;
    ChooseNewColumn(1);
  } else if (m.hardJustUnlocked) {
    m.hardJustUnlocked = 0;
    ChooseNewColumn(2);
  }
}

int OnSelectionButton(int32_t, int32_t, uintptr_t, Button* button) {
  SceneAssets& a = sceneAssets;
  SelectionState& s = selectionState;
  const int32_t x = button->TopLeft().x;
  int result = 0;
  for (uint16_t i = 0; i < kColumns; ++i) {
    if (button == a.MarkOneButtons[i].get()) {
      a.MarkOneFrame->Erase();
      s.markOneFrameX = static_cast<uint16_t>(x - 1);
      s.markOneChoice = i;
      break;
    }
    if (button == a.MarkTwoButtons[i].get()) {
      a.MarkTwoFrame->Erase();
      s.markTwoFrameX = static_cast<uint16_t>(x - 1);
      s.markTwoChoice = i;
      break;
    }
    if (button == a.ThumbButtons[i].get()) {
      result = ChangeBackground(i, x);
      if (result != 0) return result;
      break;
    }
    if (button == a.StartButton.get()) {
      HideSelectionScreen();
      EnterGameScreen();
      break;
    }
  }
  for (uint32_t k = 0; k < kModes; ++k) {
    if (button == a.ModeDeselectedButtons[k].get()) {
      a.ModeSelectedButtons[game::matchState.mode]->Hide();
      a.ModeDeselectedButtons[k]->Hide();
      game::matchState.mode = k;
      break;
    }
  }
  return 0;
}

void HideSelectionScreen() {
  SceneAssets& a = sceneAssets;
  if (HeadingItemsExist()) {
    a.StartButton->Hide();
    a.TitleSprite->Erase();
    a.MarkOneLabel->Erase();
    a.MarkTwoLabel->Erase();
    a.BackgroundLabel->Erase();
    a.MarkOneFrame->Erase();
    a.MarkTwoFrame->Erase();
    a.BackgroundFrame->Erase();
  }
  if (AllExist(a.ThumbButtons)) {
    for (const ButtonPtr& b : a.ThumbButtons) b->Hide();
  }
  if (AllExist(a.MarkOneButtons) && AllExist(a.MarkTwoButtons)) {
    for (const ButtonPtr& b : a.MarkOneButtons) b->Hide();
    for (const ButtonPtr& b : a.MarkTwoButtons) b->Hide();
  }
  if (ModeButtonsExist()) {
    for (const ButtonPtr& b : a.ModeSelectedButtons) b->Hide();
    for (const ButtonPtr& b : a.ModeDeselectedButtons) b->Hide();
  }
}

}  // namespace screens
