// SPDX-License-Identifier: MIT
#include "screens/selection_screen.h"

#include "game/match_state.h"
#include "platform/trace.h"
#include "platform/window.h"
#include "screens/choice_names.h"
#include "screens/game_screen.h"
#include "screens/scene_assets.h"

namespace screens {

// Draws the selection screen, answers the clicks on its buttons and takes it down again.
// DrawSelectionScreen paints each group of items whose assets exist, with the locked columns
// faded, and after an unlocking passes that column's buttons to OnSelectionButton, the handler of
// the player's own clicks. The handler keeps the choices in selectionState and the mode in
// game::matchState, while buttons and sprites live in sceneAssets. A click erases a frame and
// stores its new x; DrawHeading draws it there on the next pass. A new background or a start takes
// the whole screen down through HideSelectionScreen.
SelectionState selectionState;

namespace {

constexpr std::array<int32_t, kColumns> kColumnX = {60, 120, 180};
constexpr int32_t kBackgroundRowY = 51;
constexpr int32_t kMarkOneRowY = 111;
constexpr int32_t kMarkTwoRowY = 171;
constexpr int32_t kModeRowY = 228;
constexpr int32_t kModeSpacing = 60;
// One pixel left of kColumnX[0], by the same x - 1 rule that the click handler uses for the other
// columns.
constexpr uint16_t kFirstFrameX = 59;  // around column 0

// The fade each column is drawn with; 0 means the column is open. Column 0 has no field because it
// is never locked.
struct LockFades {
  uint8_t medium;
  uint8_t hard;
  uint8_t ForColumn(int column) const { return column == 1 ? medium : column == 2 ? hard : 0; }
};

LockFades WorkOutLockFades() {
  // Level 1 fades columns 1 and 2, level 2 gives {0, 170} and so fades only column 2, and level 3
  // opens both.
  const int32_t level = game::matchState.unlockedLevel;
  return {static_cast<uint8_t>(level < 2 ? kLockFade : 0),
          static_cast<uint8_t>(level < 3 ? kLockFade : 0)};
}

bool HeadingItemsExist() {
  // DrawHeading and HideSelectionScreen use these items without a null check of their own, so an
  // item added there must be tested here too.
  const SceneAssets& a = sceneAssets;
  return a.startButton && a.titleSprite && a.markOneLabel && a.markTwoLabel && a.backgroundLabel &&
         a.markOneFrame && a.markTwoFrame && a.backgroundFrame;
}

template <size_t N>
bool AllExist(const std::array<ButtonPtr, N>& buttons) {
  for (const ButtonPtr& b : buttons) {
    if (b == nullptr) return false;
  }
  return true;
}

bool ChoiceButtonsExist() {
  // Needed before DrawChoices and before ChooseNewColumn, which both reach into all three rows of
  // buttons.
  const SceneAssets& a = sceneAssets;
  return AllExist(a.thumbButtons) && AllExist(a.markOneButtons) && AllExist(a.markTwoButtons);
}

bool ModeButtonsExist() {
  return AllExist(sceneAssets.modeSelectedButtons) && AllExist(sceneAssets.modeDeselectedButtons);
}

void DrawHeading() {
  SceneAssets& a = sceneAssets;
  SelectionState& s = selectionState;
  a.startButton->ShowAt(70, 260, 0);
  a.titleSprite->Draw(20, 10, 0);
  a.markOneLabel->Draw(5, 111, 0);
  a.markTwoLabel->Draw(5, 171, 0);
  a.backgroundLabel->Draw(5, 61, 0);
  // An x of 0 means that no frame was placed yet. All three frames then start around column 0,
  // which matches the choices' starting value of 0; later passes keep the x that a click stored.
  if (s.markOneFrameX == 0) {
    s.markOneFrameX = s.markTwoFrameX = s.backgroundFrameX = kFirstFrameX;
  }
  // A frame begins one pixel left of and above its picture: column 0 has its picture at 60,111 and
  // its frame at 59,110.
  a.markOneFrame->Draw(s.markOneFrameX, kMarkOneRowY - 1, 0);
  a.markTwoFrame->Draw(s.markTwoFrameX, kMarkTwoRowY - 1, 0);
  a.backgroundFrame->Draw(s.backgroundFrameX, kBackgroundRowY - 1, 0);
}

void DrawChoices(const LockFades& locks) {
  SceneAssets& a = sceneAssets;
  for (int column = 0; column < kColumns; ++column) {
    const int32_t x = kColumnX[column];
    const uint8_t lock = locks.ForColumn(column);
    // A locked column is drawn from plain sprites, which take the fade; only an open column has
    // its buttons shown.
    if (lock != 0) {
      a.thumbSprites[column]->Draw(x, kBackgroundRowY, lock);
      a.markOneSprites[column]->Draw(x, kMarkOneRowY, lock);
      a.markTwoSprites[column]->Draw(x, kMarkTwoRowY, lock);
    } else {
      a.thumbButtons[column]->ShowAt(x, kBackgroundRowY, 0);
      a.markOneButtons[column]->ShowAt(x, kMarkOneRowY, 0);
      a.markTwoButtons[column]->ShowAt(x, kMarkTwoRowY, 0);
    }
  }
}

void DrawModes(const LockFades& locks) {
  SceneAssets& a = sceneAssets;
  for (uint32_t k = 0; k < kModes; ++k) {
    const int32_t x = kModeSpacing * static_cast<int32_t>(k);
    // Tested before the locks, so the mode in use is drawn as selected whatever the unlocked level
    // is.
    if (k == game::matchState.mode) {
      a.modeSelectedButtons[k]->ShowAt(x, kModeRowY, 0);
    } else if (k == game::kMedium && locks.medium != 0 && a.modeDeselectedSprites[k]) {
      a.modeDeselectedSprites[k]->Draw(x, kModeRowY, locks.medium);
    } else if (k == game::kHard && locks.hard != 0 && a.modeDeselectedSprites[k]) {
      a.modeDeselectedSprites[k]->Draw(x, kModeRowY, locks.hard);
    } else {
      a.modeDeselectedButtons[k]->ShowAt(x, kModeRowY, 0);
    }
  }
}

// Set while the game chooses for the player, whose choices alone the trace tells.
bool choosingForThePlayer = false;

// The index is the first name of a row plus the column or mode, so the rows must keep their order
// in kChoiceNames.
void TraceChoice(int choice) {
  if (!choosingForThePlayer) platform::trace::Event("choose", {{"choice", kChoiceNames[choice]}});
}

// Chooses column i in all three rows, as if the player had tapped them.
void ChooseNewColumn(int column) {
  SceneAssets& a = sceneAssets;
  // Stays set across all three calls, since each may reach TraceChoice, and is cleared afterwards
  // so that the player's next tap is traced again.
  choosingForThePlayer = true;
  // A theme is always chosen; a background that cannot be decoded leaves the one shown, as a
  // tap on it does.
  static_cast<void>(OnSelectionButton(0, 0, 0, a.markOneButtons[column].get()));
  static_cast<void>(OnSelectionButton(0, 0, 0, a.markTwoButtons[column].get()));
  static_cast<void>(OnSelectionButton(0, 0, 0, a.thumbButtons[column].get()));
  choosingForThePlayer = false;
}

// Gives 2 only when the picture cannot be decoded; choosing the current background again, or
// getting no device context, gives 0.
int ChangeBackground(uint16_t choice, int32_t x) {
  SceneAssets& a = sceneAssets;
  SelectionState& s = selectionState;
  if (choice == s.backgroundChoice) return 0;
  a.backgroundFrame->Erase();
  s.backgroundFrameX = static_cast<uint16_t>(x - 1);
  s.backgroundChoice = choice;
  platform::Window& window = platform::GetWindow();
  platform::DeviceContext dc = window.GetDC();
  if (dc == nullptr) return 0;
  a.backgroundImage = LoadPicture(dc, BackgroundFiles[choice], DisplayWidth(), DisplayHeight(), 0);
  window.ReleaseDC(dc);
  if (a.backgroundImage == nullptr || a.backgroundImage->DisplayPixels() == nullptr) {
    // A failed picture is dropped at once, so that it is not kept to the end of the run.
    a.backgroundImage.reset();
    return 2;
  }
  // The sprite is built on the image, so below it is dropped before the image is.
  a.backgroundSprite = MakeWholeSprite(a.backgroundImage.get(), nullptr);
  // Every item gives back the old picture under it while that picture is still there.
  HideSelectionScreen();
  // HideSelectionScreen leaves this button alone, so it is hidden here; DrawSelectionScreen
  // redraws it.
  if (a.xButton) a.xButton->Hide();
  if (a.backgroundSprite) {
    a.backgroundSprite->Draw(0, 0, 0);
    a.backgroundSprite.reset();
  }
  a.backgroundImage.reset();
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
  if (a.xButton) a.xButton->Redraw();
  // Returning here leaves the unlock flags set, so the new column is still chosen once the buttons
  // exist.
  if (!ChoiceButtonsExist()) return;
  // Each flag is cleared when it is used, so a column is chosen for the player once per unlocking.
  // With both set, this pass takes column 1 and the next takes column 2.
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
  // The button is read before it is compared with anything, so it must not be null.
  const int32_t x = button->TopLeft().x;
  int result = 0;
  for (uint16_t i = 0; i < kColumns; ++i) {
    if (button == a.markOneButtons[i].get()) {
      a.markOneFrame->Erase();
      s.markOneFrameX = static_cast<uint16_t>(x - 1);
      s.markOneChoice = i;
      TraceChoice(kFirstMarkOneChoice + i);
      break;
    }
    if (button == a.markTwoButtons[i].get()) {
      a.markTwoFrame->Erase();
      s.markTwoFrameX = static_cast<uint16_t>(x - 1);
      s.markTwoChoice = i;
      TraceChoice(kFirstMarkTwoChoice + i);
      break;
    }
    if (button == a.thumbButtons[i].get()) {
      result = ChangeBackground(i, x);
      // Leaves before the trace, so a background that failed to decode is not told as a choice.
      if (result != 0) return result;
      TraceChoice(kFirstSceneChoice + i);
      break;
    }
    if (button == a.startButton.get()) {
      // The items must give back what was under them before the game screen is entered.
      HideSelectionScreen();
      EnterGameScreen();
      break;
    }
  }
  for (uint32_t k = 0; k < kModes; ++k) {
    if (button == a.modeDeselectedButtons[k].get()) {
      // matchState.mode must still hold the old mode here. Going from mode 1 to 2 hides selected
      // button 1 and deselected button 2; storing 2 first would hide the wrong selected button.
      a.modeSelectedButtons[game::matchState.mode]->Hide();
      a.modeDeselectedButtons[k]->Hide();
      game::matchState.mode = k;
      TraceChoice(kFirstModeChoice + static_cast<int>(k));
      break;
    }
  }
  return 0;
}

void HideSelectionScreen() {
  SceneAssets& a = sceneAssets;
  if (HeadingItemsExist()) {
    a.startButton->Hide();
    a.titleSprite->Erase();
    a.markOneLabel->Erase();
    a.markTwoLabel->Erase();
    a.backgroundLabel->Erase();
    a.markOneFrame->Erase();
    a.markTwoFrame->Erase();
    a.backgroundFrame->Erase();
  }
  // Thumbnails and marks are tested apart, so a missing mark button does not keep the thumbnails
  // on the screen.
  if (AllExist(a.thumbButtons)) {
    for (const ButtonPtr& b : a.thumbButtons) b->Hide();
  }
  if (AllExist(a.markOneButtons) && AllExist(a.markTwoButtons)) {
    for (const ButtonPtr& b : a.markOneButtons) b->Hide();
    for (const ButtonPtr& b : a.markTwoButtons) b->Hide();
  }
  if (ModeButtonsExist()) {
    // Both looks of every mode are hidden, so it does not matter which one was showing.
    for (const ButtonPtr& b : a.modeSelectedButtons) b->Hide();
    for (const ButtonPtr& b : a.modeDeselectedButtons) b->Hide();
  }
}

}  // namespace screens
