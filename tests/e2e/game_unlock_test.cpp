// SPDX-License-Identifier: MIT
// Opening the harder levels by winning, as the real program stores it between runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/game_script.h"

namespace game_e2e {
namespace {

// Plays matches in a script that also predicts the game's states, runs the program on that script
// and compares the two. The level file is then read straight from the sandbox's settings folder,
// and reads as empty text if it cannot be opened. A sandbox keeps its settings between runs, which
// lets a second run show what was stored.
std::string StoredLevel(const korvane_test::Sandbox& sandbox) {
  std::ifstream in(sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane/CurrentLevel");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GameUnlock, WinningAtEasyOpensMediumAndWinningAtMediumOpensHard) {
  // The same number is passed as --start-tick below; the predicted match and the real one must
  // start alike.
  GameScript script(1234);
  script.PastTheLogos();
  ASSERT_EQ(script.PlayMatch(game::kEasy, Against(game::kEasy)), 1);
  ASSERT_EQ(script.unlockedLevel, 2);
  script.Wait(200);
  script.Line("shot medium_open");
  script.State("Medium unlocked");
  ASSERT_EQ(script.PlayMatch(game::kMedium, Against(game::kMedium)), 1);
  ASSERT_EQ(script.unlockedLevel, 3);
  script.State("Hard unlocked");

  korvane_test::Sandbox sandbox;
  const korvane_test::RunResult run =
      sandbox.Run(script.Text(), {"--data", KORVANE_BUILD_DIR "/Data.pkg", "--start-tick", "1234"});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ExpectStates(run, script);
  EXPECT_EQ(run.states.front().Int("unlockedLevel"), 1) << "a first run stores level 1";

  // Looks a state up by its label, relying on expectations and printed states being in the same
  // order. An unknown label fails the test and yields an empty state.
  const auto at = [&](const std::string& what) {
    for (size_t i = 0; i < script.Expectations().size(); ++i) {
      if (script.Expectations()[i].what == what) return run.states[i];
    }
    ADD_FAILURE() << what;
    return korvane_test::StateLine{};
  };
  // The next selection screen offers the new level, already chosen.
  EXPECT_EQ(at("Medium unlocked").Int("unlockedLevel"), 2);
  EXPECT_EQ(at("Medium unlocked").Int("mode"), 2);
  EXPECT_EQ(at("Hard unlocked").Int("unlockedLevel"), 3);
  EXPECT_EQ(at("Hard unlocked").Int("mode"), 3);
  EXPECT_EQ(StoredLevel(sandbox), "dword:00000003\n");

  // The next run starts with every level open.
  const korvane_test::RunResult again = sandbox.Run("wait 12000\nstate\n");
  ASSERT_EQ(again.states.size(), 1u) << again.stderrText;
  EXPECT_EQ(again.states[0].Int("unlockedLevel"), 3);
  EXPECT_EQ(again.states[0].Int("mode"), 1) << "the mode itself is not stored";
}

// Nothing is tapped or won in these 100 ms, so the level must be written by the start of the
// program itself.
TEST(GameUnlock, AFirstRunStoresLevelOne) {
  korvane_test::Sandbox sandbox;
  const korvane_test::RunResult run = sandbox.Run("wait 100\nstate\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(StoredLevel(sandbox), "dword:00000001\n");
}

}  // namespace
}  // namespace game_e2e
