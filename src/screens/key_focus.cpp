// SPDX-License-Identifier: MIT
#include "screens/key_focus.h"

#include <cstdlib>

#include "game/board.h"
#include "game/match_state.h"
#include "platform/trace.h"
#include "platform/window.h"
#include "render/focus_outline.h"
#include "screens/choice_names.h"
#include "screens/scene_assets.h"

namespace screens {

// Keeps the focus that keys and pads move, over cells or over the selection screen's choices, and
// turns a key press into a button's pen down and pen up. StepKeyFocus moves the focus, FocusedCell
// and FocusedButton tell what it stands on, and PlaceKeyFocus hands its ring to the renderer. All
// of them share keyFocusState and first call FollowScreen, so a position from the screen before is
// not used. A held press moves on separately, through PressByKey, StepKeyPress and
// ReleaseKeyPress.
KeyFocusState keyFocusState;

namespace {

// The ring around a cell stands just outside its 50 x 50 mark, well inside the board's lines.
constexpr int32_t kCellInset = 10;
// The distance between the right edges of two neighbouring cells, used as width and height alike
// since the cells are square.
constexpr uint16_t kCellSize = game::CellHitTable[1].right - game::CellHitTable[0].right;

bool OnSelectionScreen() { return game::matchState.gameState == game::kSelectionScreen; }

// Rows of the choices for up and down; the close button stands above the first row.
int RowOf(int choice) {
  // The tests run upwards and each relies on those before it: choice 8 is neither below 4 nor
  // below 7 but is below 10, so it is in row 2.
  if (choice == kCloseChoice) return -1;
  if (choice < kFirstMarkOneChoice) return 0;
  if (choice < kFirstMarkTwoChoice) return 1;
  if (choice < kFirstModeChoice) return 2;
  if (choice < kStartChoice) return 3;
  return 4;
}

render::Button* ButtonOf(int choice) {
  const SceneAssets& a = sceneAssets;
  if (choice == kCloseChoice) return a.xButton.get();
  if (choice < kFirstMarkOneChoice) return a.thumbButtons[choice - kFirstSceneChoice].get();
  if (choice < kFirstMarkTwoChoice) return a.markOneButtons[choice - kFirstMarkOneChoice].get();
  if (choice < kFirstModeChoice) return a.markTwoButtons[choice - kFirstMarkTwoChoice].get();
  if (choice < kStartChoice) {
    const uint32_t mode = static_cast<uint32_t>(choice - kFirstModeChoice);
    // Each mode has two buttons, and the one that counts depends on the mode now chosen, so the
    // answer can change between calls.
    return (mode == game::matchState.mode ? a.modeSelectedButtons[mode]
                                          : a.modeDeselectedButtons[mode])
        .get();
  }
  return a.startButton.get();
}

// CentreX uses the button without a null check, so a choice has to pass here before its centre is
// asked for.
bool Focusable(int choice) { return !ChoiceIsLocked(choice) && ButtonOf(choice) != nullptr; }

int32_t CentreX(int choice) {
  render::Button* button = ButtonOf(choice);
  return (button->TopLeft().x + button->BottomRight().x) / 2;
}

// The focusable choice of a row nearest in x to the one the focus leaves, or -1.
int NearestInRow(int row, int32_t x) {
  int best = -1;
  int32_t bestDistance = 0;
  for (int c = kFirstSceneChoice; c < kChoiceCount; ++c) {
    if (RowOf(c) != row || !Focusable(c)) continue;
    const int32_t distance = std::abs(CentreX(c) - x);
    // Only a strictly smaller distance wins, so a tie goes to the earlier choice: from x 100,
    // centres at 90 and 110 give the one at 90.
    if (best < 0 || distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

int StepChoice(int from, FocusStep step) {
  switch (step) {
    case FocusStep::kLeft:
      // Left and right follow the reading order across rows. At level 1, left from choice 4 skips
      // 3 and 2, which are locked, and lands on 1.
      for (int c = from - 1; c >= 0; --c) {
        if (Focusable(c)) return c;
      }
      return from;
    case FocusStep::kRight:
      for (int c = from + 1; c < kChoiceCount; ++c) {
        if (Focusable(c)) return c;
      }
      return from;
    case FocusStep::kUp:
    case FocusStep::kDown: {
      const int row = RowOf(from);
      const int toward = step == FocusStep::kUp ? -1 : 1;
      if (row < 0) {
        const int below = toward > 0 ? NearestInRow(0, CentreX(from)) : -1;
        return below >= 0 ? below : from;
      }
      // A row with nothing to focus is passed over. Up from row 0 never enters the loop and goes
      // on to the close button.
      for (int r = row + toward; r >= 0 && r <= RowOf(kStartChoice); r += toward) {
        if (const int c = NearestInRow(r, CentreX(from)); c >= 0) return c;
      }
      return toward < 0 && Focusable(kCloseChoice) ? kCloseChoice : from;
    }
  }
  return from;
}

int StepCell(int cell, FocusStep step) {
  // At the edge of the board the focus stays put rather than wrapping: from cell 5, right gives 5,
  // up 2 and down 8.
  const int row = cell / 3, column = cell % 3;
  switch (step) {
    case FocusStep::kUp:
      return row > 0 ? cell - 3 : cell;
    case FocusStep::kDown:
      return row < 2 ? cell + 3 : cell;
    case FocusStep::kLeft:
      return column > 0 ? cell - 1 : cell;
    case FocusStep::kRight:
      return column < 2 ? cell + 1 : cell;
  }
  return cell;
}

// Starts the focus over when the screen has changed since it was last placed.
void FollowScreen() {
  KeyFocusState& f = keyFocusState;
  const int selection = OnSelectionScreen() ? 1 : 0;
  // The stored value starts at -1, which matches neither screen, so the first call always places
  // the focus.
  if (f.onSelectionScreen == selection) return;
  f.onSelectionScreen = selection;
  if (selection) {
    f.choice = kStartChoice;
  } else {
    f.cell = kCentreCell;
  }
}

}  // namespace

bool ChoiceIsLocked(int choice) {
  // The level that opens the choice; 0 for what is always open.
  int needed = 0;
  if (choice >= kFirstSceneChoice && choice < kFirstModeChoice) {
    // Scenes and both sets of marks come in threes, so one remainder gives the column: choice 6
    // has (6 - 1) % 3 = 2 and needs level 3.
    const int column = (choice - kFirstSceneChoice) % 3;
    needed = column == 0 ? 0 : column + 1;
  } else if (choice >= kFirstModeChoice && choice < kStartChoice) {
    const int mode = choice - kFirstModeChoice;
    needed = mode == game::kMedium ? 2 : mode == game::kHard ? 3 : 0;
  }
  return needed > 0 && game::matchState.unlockedLevel < needed;
}

void PressByKey(render::Button* button) {
  // The held button goes first because its click may change the screen, and only then does it make
  // sense to ask whether the new button is shown.
  ReleaseKeyPress();
  if (button == nullptr || !button->IsShown()) return;
  button->PenDown(button->left, button->top, platform::kKeyLButton);
  keyFocusState.pressedByKey = button;
  keyFocusState.pressPresented = 0;
}

void StepKeyPress() {
  KeyFocusState& f = keyFocusState;
  if (f.pressedByKey == nullptr) return;
  // The first step after a press only notes that its frame shows it; the second lets the button
  // up, so the pressed look lasts at least one frame.
  if (f.pressPresented) {
    ReleaseKeyPress();
  } else {
    f.pressPresented = 1;
  }
}

void ReleaseKeyPress() {
  render::Button* button = keyFocusState.pressedByKey;
  if (button == nullptr) return;
  // Cleared before PenUp, whose click may come back here or press another button; otherwise the
  // same press could be released twice.
  keyFocusState.pressedByKey = nullptr;
  button->PenUp(button->left, button->top, 0);
}

void StepKeyFocus(FocusStep step) {
  KeyFocusState& f = keyFocusState;
  if (!sceneAssets.xButton) return;  // nothing to focus before the scene assets exist
  FollowScreen();
  if (!f.shown) {
    f.shown = 1;
    if (OnSelectionScreen() && !Focusable(f.choice)) f.choice = kStartChoice;
  } else if (OnSelectionScreen()) {
    // The focused choice may have become locked or lost its button; StepChoice needs a valid
    // start, so the focus falls back to Start.
    f.choice = Focusable(f.choice) ? StepChoice(f.choice, step) : kStartChoice;
  } else {
    f.cell = StepCell(f.cell, step);
  }
  if (OnSelectionScreen()) {
    platform::trace::Event("focus", {{"choice", kChoiceNames[f.choice]}});
  } else {
    platform::trace::Event("focus", {{"cell", f.cell}});
  }
}

void HideKeyFocus() {
  // Out of sight, the focus goes back to where it starts, so that Enter after the pen does what
  // it always did rather than choose something the player cannot see.
  KeyFocusState& f = keyFocusState;
  f.shown = 0;
  f.choice = kStartChoice;
  f.cell = kCentreCell;
}

int FocusedCell() {
  FollowScreen();
  return keyFocusState.cell;
}

int FocusedChoice() {
  FollowScreen();
  return keyFocusState.choice;
}

render::Button* FocusedButton() {
  const int choice = FocusedChoice();
  return Focusable(choice) ? ButtonOf(choice) : nullptr;
}

void PlaceKeyFocus() {
  const KeyFocusState& f = keyFocusState;
  if (!f.shown || !sceneAssets.xButton) {
    render::SetFocusOutline(std::nullopt);
    return;
  }
  FollowScreen();
  if (!OnSelectionScreen()) {
    const game::CellEdges edges = game::CellHitTable[f.cell];
    // The table gives right and bottom edges only. With a right edge of 80 and a size of 80, the
    // ring runs from x 10 to 69, around a mark at 15 to 64.
    const int32_t left = edges.right - kCellSize, top = edges.bottom - kCellSize;
    render::SetFocusOutline(render::OutlineBox{left + kCellInset, top + kCellInset,
                                               edges.right - 1 - kCellInset,
                                               edges.bottom - 1 - kCellInset});
    return;
  }
  render::Button* button = FocusedButton();
  if (button == nullptr) {
    render::SetFocusOutline(std::nullopt);
    return;
  }
  // A ring of its own around the chosen item's frame, which stands a pixel outside it.
  const render::Point topLeft = button->TopLeft(), bottomRight = button->BottomRight();
  // The uneven margins are equal on screen when bottomRight is one past the last pixel: an item
  // covering 10 to 59 gets a ring from 8 to 61.
  render::SetFocusOutline(
      render::OutlineBox{topLeft.x - 2, topLeft.y - 2, bottomRight.x + 1, bottomRight.y + 1});
}

}  // namespace screens
