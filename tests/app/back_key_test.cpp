// SPDX-License-Identifier: MIT
// The Escape key: the back button's press on the game screen, and nothing anywhere else.
#include "app/back_key.h"

#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "support/cells.h"

namespace shell_test {
namespace {

using platform::headless::HeadlessBackend;

TEST_F(ShellTest, EscapeIsTheBackButtonsPressWithThePensGuardAndLook) {
  Run([](HeadlessBackend& backend) {
    app::PressBackKey();  // the logos
    EXPECT_EQ(app::shellState.logosDone, 0);
    WaitForSelectionScreen(backend);
    app::PressBackKey();  // the selection screen has no back button
    backend.Wait(100);
    EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);

    game::matchState.mode = game::kTwoPlayers;
    Tap(backend, 120, 285);  // Start
    ASSERT_EQ(game::matchState.gameState, game::kPlaying);
    for (int cell : {0, 3, 1, 4, 2}) {  // mark 1 takes the top row
      Tap(backend, korvane_test::CellX(cell), korvane_test::CellY(cell));
      backend.Wait(100);
    }
    ASSERT_EQ(game::matchState.gameState, game::kMarkOneWon);
    backend.Wait(1500);
    Tap(backend, 120, 300);  // the next round
    ASSERT_EQ(game::matchState.gameState, game::kPlaying);
    // Within half a second of the round's start the button ignores a key as it does the pen.
    app::PressBackKey();
    EXPECT_EQ(screens::sceneAssets.backButton->pressed, 0) << "not even pressed";
    backend.Wait(100);
    ASSERT_EQ(game::matchState.gameState, game::kPlaying);
    ASSERT_EQ(game::matchState.scoreOne, 1);
    const uint32_t matchStart = game::matchState.matchStartTime;

    backend.Wait(500);
    app::PressBackKey();
    backend.Window().Idle();
    // Pressed for a whole frame step, as under the pen.
    EXPECT_EQ(screens::sceneAssets.backButton->pressed, 1);
    backend.Wait(app::kFrameTimerMs);
    EXPECT_EQ(screens::sceneAssets.backButton->pressed, 1);
    EXPECT_EQ(game::matchState.gameState, game::kPlaying);
    backend.Wait(app::kFrameTimerMs);
    EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);
    EXPECT_GT(game::matchState.matchStartTime, matchStart) << "a new match, as the button makes";
    EXPECT_EQ(game::matchState.scoreOne, 0);
    EXPECT_FALSE(screens::sceneAssets.backButton->IsShown());
    EXPECT_EQ(screens::sceneAssets.backButton->pressed, 0);
    app::PressBackKey();  // now on the selection screen again: nothing
    backend.Wait(100);
    EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);
  });
}

}  // namespace
}  // namespace shell_test
