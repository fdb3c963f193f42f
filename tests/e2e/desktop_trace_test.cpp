// SPDX-License-Identifier: MIT
// The event trace of a headless run: what the game did, moment by moment, with its ticks.
#include <gtest/gtest.h>

#include <algorithm>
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
  std::vector<std::string> screens, choices;
  std::map<std::string, int> sounds;
  int rounds = 0, unlocks = 0, newRounds = 0, lastTick = 0;
  int starts = 1;  // the mark the round's first move must be of; 0 once it was seen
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
      if (starts != 0) {
        EXPECT_EQ(cells[cell], starts) << "the round begins as its start said";
      }
      starts = 0;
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
    } else if (kind == "new-round") {
      ++newRounds;
      EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](int c) { return c == 0; }))
          << "after a round's outcome";
      starts = static_cast<int>(event.Int("starts"));
      EXPECT_TRUE(starts == 1 || starts == 2);
    } else if (kind == "choose") {
      choices.push_back(event.Text("choice"));
    } else if (kind == "screen") {
      screens.push_back(event.Text("name"));
      if (screens.back() == "game") starts = 1;  // a match begins with mark 1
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
  EXPECT_EQ(newRounds, rounds - 1) << "every round but the match's last leads to another";
  // Easy was chosen already, and the game itself chooses the column Medium opened.
  EXPECT_EQ(choices, (std::vector<std::string>{"two-players"}));
  EXPECT_EQ(sounds["Small Crowd Cheer.wav"], 3) << "one cheer for each round mark 1 won";
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(screens,
            (std::vector<std::string>{"selection", "game", "selection", "game", "selection"}));
}

// The presses the game refuses, each with why, in a two-player round that mark 1 wins along
// the top row, and the next round's start.
TEST(DesktopTrace, RefusedTapsAndTheNextRoundAreTracedWithWhy) {
  const std::string script =
      "wait 12000\ntap 23 240\nwait 100\ntap 120 285\nwait 600\n"
      "tap 40 80\nwait 100\n"
      "tap 40 80\nwait 100\n"    // mark 2 on mark 1's cell
      "tap 40 160\nwait 100\ntap 120 80\nwait 100\ntap 120 160\nwait 100\n"
      "tap 200 80\nwait 200\n"   // the top row
      "tap 120 300\nwait 1500\n"  // while the win ramp dims the other marks
      "tap 120 300\nwait 100\n"   // the next round
      "tap 40 80\nwait 600\n"     // within its first half second
      "state\n";
  korvane_test::Sandbox sandbox;
  const std::string tracePath = sandbox.Root() + "/trace.jsonl";
  const auto run = sandbox.Run(script, {"--trace", tracePath});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_FALSE(run.states.empty());
  EXPECT_EQ(run.states.back().Text("board"), "000000000") << "the last tap was refused";

  std::vector<std::string> seen;
  for (const auto& event : ReadTrace(tracePath)) {
    const std::string kind = event.Text("event");
    if (kind == "refused") seen.push_back("refused " + event.Text("why"));
    if (kind == "new-round") seen.push_back("new-round " + std::to_string(event.Int("starts")));
    if (kind == "round") seen.push_back("round " + std::to_string(event.Int("winner")));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"refused taken", "round 1", "refused wait",
                                            "new-round 2", "refused wait"}));
}

TEST(DesktopTrace, AFileThatCannotBeWrittenIsOneLineAndStatusTwo) {
  korvane_test::TempFolder settings;  // so that the run keeps away from the real home folder
  // Folders cannot be created under /proc even by root, so both paths fail whoever runs the test.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--headless", "--trace", "/proc/no-such-folder/trace.jsonl", "--settings",
            settings.Path()},
           {"--record", "/proc/no-such-folder/session.txt", "--settings", settings.Path()}}) {
    korvane_test::RunOptions options;
    // The --record case is not headless, so it needs SDL's dummy drivers.
    options.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    const auto run = korvane_test::RunProgram(args, options);
    EXPECT_EQ(run.exitStatus, 2) << args[1];
    EXPECT_NE(run.stderrText.find("/proc/no-such-folder"), std::string::npos) << run.stderrText;
    // The first newline being the last character means exactly one line. Empty text would pass as
    // well, but the check above rules it out.
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
  }
}

}  // namespace
}  // namespace game_e2e
