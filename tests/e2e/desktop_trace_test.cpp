// SPDX-License-Identifier: MIT
// The event trace of a headless run: what the game did, moment by moment, with its ticks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "e2e/game_script.h"
#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace game_e2e {
namespace {

TEST(DesktopTrace, AMatchWonAtEasyIsTracedMoveByMoveWithItsOutcomesAndTheUnlock) {
  GameScript script(4321);
  script.PastTheLogos();
  ASSERT_EQ(script.PlayMatch(game::kEasy, Against(game::kEasy)), 1);
  // A new match in two-player mode, left at once with the Escape key.
  script.Tap(23, 240);
  script.Tap(120, 285);
  script.Wait(100);
  script.Line("back");
  script.Wait(100);
  script.State("back again");

  korvane_test::Sandbox sandbox;
  const std::string tracePath = sandbox.Root() + "/trace.jsonl";
  const auto run = sandbox.Run(script.Text(), {"--start-tick", "4321", "--trace", tracePath});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_FALSE(run.states.empty());
  EXPECT_EQ(run.states.back().Int("gameState"), game::kSelectionScreen);

  const auto events = ReadTrace(tracePath);
  ASSERT_GE(events.size(), 10u);
  EXPECT_EQ(events[0].Text("event"), "tune");
  EXPECT_EQ(events[0].Text("name"), "intro");
  EXPECT_EQ(events[0].Int("tick"), 4321);  // the start-up, at the start tick

  Cells cells{};
  std::vector<std::string> screens;
  std::map<std::string, int> sounds;
  int rounds = 0, unlocks = 0, lastTick = 0;
  for (const auto& event : events) {
    EXPECT_GE(event.Int("tick"), lastTick) << "in time order";
    lastTick = static_cast<int>(event.Int("tick"));
    const std::string kind = event.Text("event");
    if (kind == "move") {
      const int cell = static_cast<int>(event.Int("cell"));
      ASSERT_TRUE(cell >= 0 && cell < 9);
      EXPECT_EQ(cells[cell], 0) << "a move onto an empty cell";
      cells[cell] = static_cast<int>(event.Int("mark"));
      EXPECT_EQ(event.Has("computer"), cells[cell] == 2) << "mark 2 is the computer at Easy";
    } else if (kind == "round") {
      ++rounds;
      const int winner = static_cast<int>(event.Int("winner"));
      EXPECT_EQ(winner, Winner(cells)) << "the outcome of the marks as traced";
      if (winner != 0) {
        EXPECT_EQ(event.Int("line"), game::FindLine(MaskOf(cells, winner)));
      } else {
        EXPECT_TRUE(Full(cells));
      }
      cells.fill(0);
    } else if (kind == "screen") {
      screens.push_back(event.Text("name"));
    } else if (kind == "sound") {
      ++sounds[event.Text("name")];
    } else if (kind == "unlock") {
      ++unlocks;
      EXPECT_EQ(event.Int("level"), 2);
    } else {
      EXPECT_EQ(kind, "tune");
    }
  }
  EXPECT_GE(rounds, 3);
  EXPECT_EQ(sounds["Small Crowd Cheer.wav"], 3) << "one cheer for each round mark 1 won";
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(screens,
            (std::vector<std::string>{"selection", "game", "selection", "game", "selection"}));
}

TEST(DesktopTrace, AFileThatCannotBeWrittenIsOneLineAndStatusTwo) {
  korvane_test::TempFolder settings;  // so that the run keeps away from the real home folder
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--headless", "--trace", "/proc/no-such-folder/trace.jsonl", "--settings",
            settings.Path()},
           {"--record", "/proc/no-such-folder/session.txt", "--settings", settings.Path()}}) {
    korvane_test::RunOptions options;
    options.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    const auto run = korvane_test::RunProgram(args, options);
    EXPECT_EQ(run.exitStatus, 2) << args[1];
    EXPECT_NE(run.stderrText.find("/proc/no-such-folder"), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
  }
}

}  // namespace
}  // namespace game_e2e
