// SPDX-License-Identifier: MIT
#pragma once
// The match flow on the headless backend without any pictures: the screens' objects are all
// missing, so the frame step's drawing is skipped and only the rules run. The stored level is
// the stand-in shell's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/game_records.h"
#include "audio/audio_out.h"
#include "audio/static_audio.h"
#include "game/match_state.h"
#include "game/screen_calls.h"
#include "platform/headless/headless_backend.h"
#include "screens/frame_step.h"
#include "screens/game_screen.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"
#include "screens/selection_screen.h"
#include "support/cells.h"
#include "support/game_package.h"
#include "support/stand_in_shell.h"

namespace flow_test {

constexpr uint32_t kFrameMs = 45;

// The centre of a cell on the screen.
using korvane_test::CellX;
using korvane_test::CellY;

// Cells as a text of nine digits, row-major, as the state line shows them.
inline std::string BoardText() {
  std::string text;
  for (uint32_t cell : game::matchState.board) text += static_cast<char>('0' + cell);
  return text;
}

inline void SetBoard(const std::string& cells) {
  for (int i = 0; i < 9; ++i) game::matchState.board[i] = static_cast<uint32_t>(cells[i] - '0');
}

class FlowTest : public ::testing::Test {
 protected:
  explicit FlowTest(uint32_t startTick = 100000) : backend_(Options(startTick)) {
    app::ResetGameRecords();
    korvane_test::InstallStandInShell();  // past start-up, so a new match runs no start-up block
    screens::InstallScreenCalls();
    audio::ConstructStaticAudio();
  }

  ~FlowTest() override {
    korvane_test::RemoveStandInShell();
    game::screenCalls = game::NoScreenCalls();
    audio::DestroyStaticAudio();
    audio::audioOut.referenceSound.reset();
    audio::audioOut = audio::AudioOut{};
  }

  static platform::headless::HeadlessOptions Options(uint32_t startTick) {
    platform::headless::HeadlessOptions options;
    options.startTick = startTick;
    return options;
  }

  void Wait(uint32_t ms) { backend_.Clock().Advance(ms); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Wait(kFrameMs);
      screens::FrameStep();
    }
  }
  void TapCell(int cell) { game::GameTap(CellX(cell), CellY(cell)); }

  // A new match in this mode, on the game screen, past the round's input guard.
  void StartMatch(uint32_t mode) {
    game::matchState.mode = mode;
    EXPECT_TRUE(game::NewMatch());
    screens::EnterGameScreen();
    Wait(game::kInputGuardMs + 1);
  }

  // The player's tap on cell, its frame step, and the step that checks it.
  void PlayerMove(int cell) {
    TapCell(cell);
    Step(2);
  }

  // Plays the current round to the end of the computer's fade-in.
  void WaitOutComputerFade() {
    while (game::matchState.computerMoveShowing) Step();
  }

  // Taps at the end of the win ramp (or at once after a draw) to go on.
  void Advance() {
    while ((game::matchState.gameState == game::kMarkOneWon ||
            game::matchState.gameState == game::kMarkTwoWon) &&
           game::matchState.markFade < game::kWinRampEnd) {
      Step();
    }
    game::GameTap(120, 300);
    Wait(game::kInputGuardMs + 1);
  }

  // Mark 1 wins the current two-player round on the top row, starting whoever starts.
  void MarkOneWinsRound() {
    const int one[] = {0, 1, 2};
    const int two[] = {3, 4};
    if (!game::matchState.markOneToMove) PlayerMove(8);
    for (int i = 0; i < 3; ++i) {
      PlayerMove(one[i]);
      if (i < 2) PlayerMove(two[i]);
    }
  }

  platform::headless::HeadlessBackend& Backend() { return backend_; }

 private:
  platform::headless::HeadlessBackend backend_;
};

}  // namespace flow_test
