// SPDX-License-Identifier: MIT
// The running program: focus loss and return, paints, the sounds of a round's end, closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/shell_fixture.h"
#include "audio/static_audio.h"
#include "package/program_package.h"
#include "support/cells.h"

namespace shell_test {
namespace {

using platform::headless::HeadlessBackend;

// Drives the whole program through Run: a script gets the headless backend, taps the pen and waits
// out timer periods, then reads the game's global state, the display's pixels and the sound queue.
// The helpers bring a match into play and make moves in it, waiting 100 after the tap so that the
// timers can step before the next check. Expected fades rest on one step of 10 for each 45 waited.
// A test that runs the program more than once calls ResetGame before each run, because the state
// it reads is global.
constexpr uint16_t kStartX = 120, kStartY = 285;

using korvane_test::CellX;
using korvane_test::CellY;

// The selection screen, then Start in this mode, past the input guard.
void StartMatch(HeadlessBackend& backend, uint32_t mode) {
  // The mode is written after the selection screen is up and before the tap on Start, so that the
  // match begins in it. A failed ASSERT leaves just this helper; the calling script goes on.
  WaitForSelectionScreen(backend);
  game::matchState.mode = mode;
  Tap(backend, kStartX, kStartY);
  ASSERT_EQ(game::matchState.gameState, game::kPlaying);
  backend.Wait(100);
}

// The wait of 100 holds two frame periods of 45, enough for the computer's answer to show at Hard.
void Move(HeadlessBackend& backend, int cell) {
  Tap(backend, CellX(cell), CellY(cell));
  backend.Wait(100);
}

TEST_F(ShellTest, LosingTheFocusFreezesTheRoundAndRegainingItGoesOnWhereItWas) {
  Run([](HeadlessBackend& backend) {
    StartMatch(backend, game::kHard);
    Move(backend, 0);
    ASSERT_EQ(game::matchState.computerMoveShowing, 1);
    // The fade is caught partway, so that both a step in the background and a restart on return
    // would change it.
    const int32_t fade = game::matchState.markFade;

    LoseFocus(backend);
    EXPECT_EQ(app::shellState.active, 0);
    // Clearing this flag lets the first frame step after the return start the tune again.
    EXPECT_EQ(game::matchState.firstFrameDone, 0);
    EXPECT_FALSE(backend.Timers().IsRunning(app::kFrameTimerId));
    EXPECT_TRUE(backend.Display().IsSuspended());
    EXPECT_EQ(backend.WaveOut().QueuedBuffers(), 0u) << "all sound stopped";
    // Counted after the focus loss, so that a draw during the loss itself is not taken for a
    // background paint.
    const uint32_t begins = backend.Display().BeginCount();
    backend.Window().Invalidate();
    // 3000 would hold 66 frame periods, so a timer left running could not go unnoticed.
    backend.Wait(3000);
    EXPECT_EQ(game::matchState.markFade, fade) << "no frame step ran";
    EXPECT_EQ(backend.Display().BeginCount(), begins) << "a paint in the background draws nothing";

    GainFocus(backend);
    EXPECT_EQ(app::shellState.active, 1);
    EXPECT_TRUE(backend.Timers().IsRunning(app::kFrameTimerId));
    EXPECT_FALSE(backend.Display().IsSuspended());
    // Exactly one frame period: a longer wait would take more than the single step of 10 expected
    // below.
    backend.Wait(45);
    EXPECT_EQ(game::matchState.firstFrameDone, 1);
    EXPECT_EQ(audio::audioOut.currentTune, &*audio::GameTune) << "the game tune plays again";
    EXPECT_GT(backend.WaveOut().QueuedBuffers(), 0u);
    EXPECT_EQ(game::matchState.markFade, fade - 10) << "the fade goes on where it stood";
    EXPECT_EQ(game::matchState.board[0], 1u);
    EXPECT_EQ(game::matchState.board[4], 2u);
  });
}

TEST_F(ShellTest, AFocusLossDuringTheLogosHoldsTheFadeWhereItStands) {
  Run([](HeadlessBackend& backend) {
    // Five fade ticks of 10 each: 255 - 50 = 205.
    backend.Wait(45 * 5);
    const uint32_t fade = screens::logoState.logoFade;
    ASSERT_EQ(fade, 205u);
    LoseFocus(backend);
    EXPECT_FALSE(backend.Timers().IsRunning(app::kLogoFadeTimerId));
    backend.Wait(2000);
    EXPECT_EQ(screens::logoState.logoFade, fade);
    GainFocus(backend);
    // The paint has shown the logos anew and started the fade timer again.
    EXPECT_EQ(app::shellState.currentTimerId, app::kLogoFadeTimerId);
    EXPECT_EQ(screens::logoState.logoFade, fade);
    backend.Wait(45);
    EXPECT_EQ(screens::logoState.logoFade, fade - 10);
    // The interrupted logos must still run to their end.
    WaitForSelectionScreen(backend);
  });
}

TEST_F(ShellTest, GainingTheFocusWhileActiveOnlyRepaints) {
  Run([](HeadlessBackend& backend) {
    StartMatch(backend, game::kTwoPlayers);
    // Start-up has already presented frames, so the checks compare against counts taken here.
    const uint32_t resumes = backend.Display().ResumeCount();
    const uint32_t begins = backend.Display().BeginCount();
    GainFocus(backend);
    EXPECT_EQ(backend.Display().BeginCount(), begins + 1) << "the whole frame presented again";
    EXPECT_EQ(backend.Display().ResumeCount(), resumes);
    EXPECT_EQ(game::matchState.firstFrameDone, 1) << "no focus was lost, so no new tune";
  });
}

TEST_F(ShellTest, EachWinnersSoundPlaysWithTheGameTuneBehindIt) {
  // Clips of their own lengths, so that the queue tells which one plays.
  for (pkg::PackageEntry& entry : Entries()) {
    // The two lengths must differ. A sample takes two bytes, so 1000 samples queue as a buffer of
    // 2000 bytes and 1500 as 3000.
    if (entry.name == "Small Crowd Cheer.wav") entry.bytes = korvane_test::ShortWav(1000);
    if (entry.name == "BANANA.WAV") entry.bytes = korvane_test::ShortWav(1500);
  }
  Run([](HeadlessBackend& backend) {
    StartMatch(backend, game::kTwoPlayers);
    backend.Wait(3000);
    // The marks take turns: mark 1 gets 0, 1 and 2, a full row, while mark 2 holds 3 and 4.
    for (int cell : {0, 3, 1, 4, 2}) Move(backend, cell);
    ASSERT_EQ(game::matchState.gameState, game::kMarkOneWon);
    std::vector<platform::WaveHeader*> queued = backend.WaveOut().QueuedHeaders();
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front()->bufferLength, 2000u) << "the cheer";
    EXPECT_EQ(audio::audioOut.currentTune, &*audio::GameTune);
    EXPECT_GT(queued.size(), 1u) << "the tune queued behind it";

    backend.Wait(2000);
    Tap(backend, 120, 300);  // the next round, begun by mark 2
    backend.Wait(600);
    // Mark 2 begins this round, so 3, 4 and 5 are its row and mark 1 holds 0 and 1.
    for (int cell : {3, 0, 4, 1, 5}) Move(backend, cell);
    ASSERT_EQ(game::matchState.gameState, game::kMarkTwoWon);
    queued = backend.WaveOut().QueuedHeaders();
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front()->bufferLength, 3000u) << "the banana";
  });
}

// A store that can be neither written nor read: the level a won match opens is kept for the
// session, so the next selection screen shows Medium open, chosen and framed.
TEST_F(ShellTest, AWinAtEasyOpensMediumEvenWhenTheStoreCannotKeepIt) {
  const std::string keys = Folder() + "/settings/SOFTWARE/Orrinworks";
  const std::string key = keys + "/Korvane";
  const struct {
    const char* what;
    std::string folder, file;
  } stores[] = {
      {"a file where the key should be", keys, key},
      {"a folder where the value should be", key + "/CurrentLevel", ""},
  };
  // The settings folder is rebuilt for each obstacle, or the first one's file would stand where
  // the second needs a folder.
  for (const auto& store : stores) {
    SCOPED_TRACE(store.what);
    ResetGame();
    std::filesystem::remove_all(Folder() + "/settings");
    std::filesystem::create_directories(store.folder);
    if (!store.file.empty()) std::ofstream(store.file) << "not a key";
    Run([](HeadlessBackend& backend) {
      StartMatch(backend, game::kEasy);
      // With nothing readable in the store, the game starts with just the first level open.
      EXPECT_EQ(game::matchState.unlockedLevel, 1);
      backend.Wait(3000);
      // Two wins are already counted, so the round won below ends the match, and the tap after it
      // leads to the selection screen instead of a next round.
      game::matchState.scoreOne = 2;
      // Mark 1 holds 0 and 1, so the move at 2 completes its row before the computer can answer.
      for (int cell : {0, 1}) game::matchState.board[cell] = 1;
      for (int cell : {3, 4}) game::matchState.board[cell] = 2;
      Move(backend, 2);
      ASSERT_EQ(game::matchState.gameState, game::kMarkOneWon);
      backend.Wait(2000);
      Tap(backend, 120, 300);
      backend.Wait(600);
      ASSERT_EQ(game::matchState.gameState, game::kSelectionScreen);
      EXPECT_EQ(game::matchState.unlockedLevel, 2);
      EXPECT_EQ(game::matchState.mode, game::kMedium);
      const auto& display = backend.Display();
      // Medium's button, the third of the mode row, which starts 6 pixels in.
      EXPECT_EQ(display.Pixel(126, 228), ColourOf("Medium_Selected.png")) << "chosen, not faded";
      for (uint16_t y : {50, 110, 170}) {
        EXPECT_EQ(display.Pixel(119, y), ColourOf("Selection.png")) << "the frame of row " << y;
      }
      // The start-up test finds Sky.jpg at this same corner; the background has changed along with
      // the level.
      EXPECT_EQ(display.Pixel(239, 319), ColourOf("Ocean.jpg"));

      // The next match still offers it.
      Tap(backend, kStartX, kStartY);
      // Beginning a match must not put the level back to what the unreadable store would give.
      EXPECT_TRUE(game::NewMatch());
      EXPECT_EQ(game::matchState.unlockedLevel, 2);
    });
  }
}

TEST_F(ShellTest, TheCloseButtonEndsTheProgramFromAnyScreen) {
  for (bool onGameScreen : {false, true}) {
    SCOPED_TRACE(onGameScreen);
    ResetGame();
    bool ended = false;
    const int code = Run([&](HeadlessBackend& backend) {
      if (onGameScreen) {
        StartMatch(backend, game::kEasy);
      } else {
        WaitForSelectionScreen(backend);
      }
      // The last column of the 240-wide display, at the button's far side from its pixel at 218,
      // 4.
      Tap(backend, 239, 21);
      // Read inside the script, while the backend is at hand; the released scene is checked after
      // Run has returned.
      ended = backend.Window().Ended();
      EXPECT_FALSE(backend.Display().IsOpen());
      EXPECT_FALSE(backend.Timers().IsRunning(app::kFrameTimerId));
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(screens::sceneAssets.xButton, nullptr) << "the scene was released";
    EXPECT_EQ(programPackage, nullptr);
  }
}

TEST_F(ShellTest, ThePenDuringTheLogosDoesNothing) {
  Run([](HeadlessBackend& backend) {
    // The fade alone takes 26 ticks, 1170 in all, so at 300 the logos are still showing.
    backend.Wait(300);
    // This tap lies on the close button's place and the next on Start's; neither may act now or be
    // remembered for the selection screen.
    Tap(backend, 230, 10);
    Tap(backend, 120, 285);
    EXPECT_FALSE(backend.Window().Ended());
    WaitForSelectionScreen(backend);
    EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);
  });
}

}  // namespace
}  // namespace shell_test
