// SPDX-License-Identifier: MIT
// Opening the harder levels by winning, as the real program stores it between runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "e2e/game_script.h"
#include "support/files.h"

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

// A stored line is the level as its 32 bits read as a signed number, with no range check; a
// good read never writes, so the file is left exactly as it was (not even rewritten).
TEST(GameUnlock, AStoredLineIsUsedAsStoredAndLeftUntouched) {
  const struct {
    const char* line;
    int64_t level;
  } cases[] = {
      {"dword:00000003\n", 3},           {"dword:00000000\n", 0},  {"dword:00000007\n", 7},
      {"dword:ffffffff\n", -1},          {"dword:fffffffe\n", -2}, {"dword:80000000\n", INT32_MIN},
      {"dword:7FFFFFFF\r\n", INT32_MAX}, {"dword:00000002", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    korvane_test::Sandbox sandbox;
    const std::filesystem::path value =
        sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane/CurrentLevel";
    std::filesystem::create_directories(value.parent_path());
    std::ofstream(value, std::ios::binary) << c.line;
    struct stat before {};
    ASSERT_EQ(::stat(value.c_str(), &before), 0);
    const korvane_test::RunResult run = sandbox.Run("wait 100\nstate\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0].Int("unlockedLevel"), c.level);
    struct stat after {};
    ASSERT_EQ(::stat(value.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(StoredLevel(sandbox), c.line);
  }
}

// A stored Hard the game may not read (mode 000, in a folder it may write) stays, through the
// repair and a won match at Easy: the game says so once and plays on with its own level. Run
// as an unprivileged user, since root reads the file all the same.
TEST(GameUnlock, AnUnreadableStoredLevelIsKeptAndToldOnce) {
  GameScript script(1234);
  script.PastTheLogos();
  ASSERT_EQ(script.PlayMatch(game::kEasy, Against(game::kEasy)), 1);
  script.State("after the win");

  korvane_test::Sandbox sandbox;
  const std::filesystem::path value =
      sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane/CurrentLevel";
  std::filesystem::create_directories(value.parent_path());
  std::ofstream(value, std::ios::binary) << "dword:00000003\n";
  for (std::filesystem::path folder = value.parent_path();
       folder.string().size() >= sandbox.Root().size(); folder = folder.parent_path()) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
  }
  std::filesystem::permissions(value, std::filesystem::perms::none);
  korvane_test::RunOptions options;
  options.asUser = ::geteuid() == 0 ? 65534 : 0;
  const korvane_test::RunResult run =
      sandbox.Run(script.Text(), {"--start-tick", "1234"}, options);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_FALSE(run.states.empty());
  EXPECT_EQ(run.states.front().Int("unlockedLevel"), 1) << "the session's own level";
  EXPECT_EQ(run.states.back().Int("unlockedLevel"), 2) << "the unlock stays offered";
  EXPECT_EQ(run.stderrText, "korvane: " + value.string() +
                                ": permission denied; it is kept, and this run plays on with its "
                                "own level\n");
  std::filesystem::permissions(value, std::filesystem::perms::owner_read);
  EXPECT_EQ(StoredLevel(sandbox), "dword:00000003\n");
}

// A level reached that the store cannot keep stays open for the rest of the game, and the
// player is told once why the next game will not find it; nothing is written through a link.
TEST(GameUnlock, ALevelThatCannotBeKeptIsToldOnceAndHoldsWhileTheGameRuns) {
  GameScript script(1234);
  script.PastTheLogos();
  ASSERT_EQ(script.PlayMatch(game::kEasy, Against(game::kEasy)), 1);
  script.Wait(200);
  script.State("after the win");
  ASSERT_EQ(script.PlayMatch(game::kMedium, Against(game::kMedium)), 1);
  script.State("after the second win");

  const std::string suffix = "; it stays open while this game runs\n";
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path& key)> arrange;
    std::string line;  // after "korvane: VALUE: "
  } cases[] = {
      {"the value is a folder",
       [](const std::filesystem::path& key) {
         std::filesystem::create_directories(key / "CurrentLevel");
       },
       "level 2 cannot be kept: a folder stands where the value should be" + suffix},
      {"the key's folder is read-only",
       [](const std::filesystem::path& key) {
         std::ofstream(key / "CurrentLevel") << "dword:00000001\n";
         std::filesystem::permissions(
             key, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
       },
       "level 2 cannot be kept: permission denied" + suffix},
      {"a key's folder is a link",
       [](const std::filesystem::path& key) {
         std::ofstream(key / "CurrentLevel") << "dword:00000001\n";
         const std::filesystem::path software = key.parent_path().parent_path();
         const std::filesystem::path elsewhere = software.parent_path() / "elsewhere";
         std::filesystem::rename(software, elsewhere);
         std::filesystem::create_directory_symlink(elsewhere, software);
       },
       "a key's folder is a symbolic link, which the game refuses to follow; it is kept, and "
       "this run plays on with its own level\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    korvane_test::Sandbox sandbox;
    const std::filesystem::path key = sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane";
    std::filesystem::create_directories(key);
    for (std::filesystem::path folder = key; folder.string().size() >= sandbox.Root().size();
         folder = folder.parent_path()) {
      std::filesystem::permissions(folder, std::filesystem::perms::all);
    }
    c.arrange(key);
    korvane_test::RunOptions options;
    // Root may write a read-only folder. The other user's game is a copy in the sandbox, with
    // its Data.pkg beside it.
    options.asUser = ::geteuid() == 0 ? 65534 : 0;
    const korvane_test::RunResult run =
        sandbox.Run(script.Text(), {"--start-tick", "1234"}, options);
    std::filesystem::permissions(key, std::filesystem::perms::owner_all);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    ASSERT_EQ(run.states.size(), script.Expectations().size());
    for (size_t i = 0; i < run.states.size(); ++i) {
      const std::string& what = script.Expectations()[i].what;
      if (what == "after the win") {
        EXPECT_EQ(run.states[i].Int("unlockedLevel"), 2);
      }
      if (what == "after the second win") {
        EXPECT_EQ(run.states[i].Int("unlockedLevel"), 3) << "the unlocks hold for the game";
      }
    }
    EXPECT_EQ(run.stderrText, "korvane: " + (key / "CurrentLevel").string() + ": " + c.line);
    const std::string behind = sandbox.SettingsDir() + "/elsewhere/Orrinworks/Korvane/CurrentLevel";
    if (std::filesystem::exists(behind)) {
      EXPECT_EQ(korvane_test::ReadText(behind), "dword:00000001\n")
          << "nothing is written through the link";
    }
  }
}

}  // namespace
}  // namespace game_e2e
