// SPDX-License-Identifier: MIT
// Two games writing the stored level at once, and a stored level that cannot be read: nothing
// either game stored is lost or lowered.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs body in a child process of its own and gives its exit status (0 to 255); -1 when it
// did not exit by itself.
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The children's statuses, once all have ended.
std::vector<int> InChildren(const std::vector<std::function<int()>>& bodies) {
  std::vector<pid_t> pids;
  for (const auto& body : bodies) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    pids.push_back(pid);
  }
  std::vector<int> statuses;
  for (const pid_t pid : pids) {
    int status = 0;
    const bool exited = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    statuses.push_back(exited ? WEXITSTATUS(status) : -1);
  }
  return statuses;
}

class StoredLevel : public testing::Test {
 protected:
  void SetUp() override { platform::SetSettingsRoot(root_.string()); }
  void TearDown() override { platform::SetSettingsRoot(""); }

  fs::path ProgramKey() const { return root_ / "SOFTWARE" / "Orrinworks" / "Korvane"; }
  fs::path ValueFile() const { return ProgramKey() / "CurrentLevel"; }
  std::string ValueText() const {
    std::ifstream in(ValueFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Store(const std::string& text) {
    fs::create_directories(ProgramKey());
    std::ofstream(ValueFile(), std::ios::binary | std::ios::trunc) << text;
  }
  // The value's file and everything in the key's folder but the lock file.
  std::vector<std::string> KeyFolder() const {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(ProgramKey())) {
      const std::string name = item.path().filename().string();
      if (name != ".CurrentLevel.lock") names.push_back(name);
    }
    return names;
  }

  korvane_test::TempFolder temp_;
  const fs::path root_ = temp_.Path();
};

TEST_F(StoredLevel, AnUnlockRaisesTheStoredLevelAndNeverLowersIt) {
  const struct {
    const char* what;
    const char* stored;  // nullptr: no value
    uint32_t level;
    const char* after;  // nullptr: the file untouched
  } cases[] = {
      {"nothing stored", nullptr, 2, "dword:00000002\n"},
      {"a lower level", "dword:00000001\n", 2, "dword:00000002\n"},
      {"minus one", "dword:ffffffff\n", 2, "dword:00000002\n"},
      {"the lowest number", "dword:80000000\n", 1, "dword:00000001\n"},
      {"a malformed value", "level three\n", 1, "dword:00000001\n"},
      {"a value longer than a line", "dword:00000003\nand more\n", 1, "dword:00000001\n"},
      {"the same level", "dword:00000002\n", 2, nullptr},
      {"a higher level, another game's", "dword:00000003\n", 2, nullptr},
      {"a higher level, hand-edited", "dword:0000000A\r\n", 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "SOFTWARE");
    if (c.stored != nullptr) Store(c.stored);
    struct stat before {};
    ::stat(ValueFile().c_str(), &before);
    EXPECT_EQ(app::RaiseSetting("CurrentLevel", c.level), 0u);
    if (c.after != nullptr) {
      EXPECT_EQ(ValueText(), c.after);
    } else {
      struct stat now {};
      ASSERT_EQ(::stat(ValueFile().c_str(), &now), 0);
      EXPECT_EQ(now.st_ino, before.st_ino) << "not even rewritten";
      EXPECT_EQ(ValueText(), c.stored);
    }
    EXPECT_EQ(KeyFolder(), std::vector<std::string>{"CurrentLevel"});
  }
}

// Mode 000 in a folder the game may write: root reads it all the same, so the checks run as an
// unprivileged user then.
TEST_F(StoredLevel, AValueThatCannotBeReadIsKeptAsItIs) {
  Store("dword:00000003\n");
  fs::permissions(root_, fs::perms::all);
  for (const fs::path& folder :
       {root_ / "SOFTWARE", root_ / "SOFTWARE" / "Orrinworks", ProgramKey()}) {
    fs::permissions(folder, fs::perms::all);
  }
  fs::permissions(ValueFile(), fs::perms::none);
  const auto asPlainUser = [](const std::function<int()>& body) {
    return InChild([&] {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 255;
      return body();
    });
  };
  const int read = asPlainUser([] {
    uint32_t level = 0;
    return static_cast<int>(app::ReadSetting("CurrentLevel", &level));
  });
  EXPECT_EQ(read, static_cast<int>(platform::kSettingsAccessDenied));
  const int raised =
      asPlainUser([] { return static_cast<int>(app::RaiseSetting("CurrentLevel", 2)); });
  EXPECT_EQ(raised, static_cast<int>(platform::kSettingsAccessDenied));

  EXPECT_EQ((fs::status(ValueFile()).permissions() & fs::perms::all), fs::perms::none);
  fs::permissions(ValueFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ValueText(), "dword:00000003\n");
}

constexpr int kWrites = 500;

// Each game's write makes a temporary file and renames it over the value; neither may clear
// away the other's file in between.
TEST_F(StoredLevel, TwoGamesWritingAtOnceBothSucceedEveryTime) {
  ASSERT_EQ(app::WriteSetting("CurrentLevel", 1), 0u);
  const auto writer = [](uint32_t level) {
    return [level] {
      int failures = 0;
      for (int i = 0; i < kWrites; ++i) {
        if (app::WriteSetting("CurrentLevel", level) != 0) ++failures;
      }
      return failures > 254 ? 254 : failures;
    };
  };
  EXPECT_EQ(InChildren({writer(2), writer(3)}), (std::vector<int>{0, 0})) << "failed writes";
  EXPECT_TRUE(ValueText() == "dword:00000002\n" || ValueText() == "dword:00000003\n")
      << ValueText();
  EXPECT_EQ(KeyFolder(), std::vector<std::string>{"CurrentLevel"});
}

// Two games unlocking at once, one the even levels and one the odd: after each of its writes a
// game finds its level or a higher one, and the highest is what stays.
TEST_F(StoredLevel, TwoGamesUnlockingAtOnceNeverLowerEachOther) {
  const auto unlocker = [](uint32_t first) {
    return [first] {
      int faults = 0;
      for (uint32_t level = first; level < first + 2 * kWrites; level += 2) {
        uint32_t stored = 0;
        if (app::RaiseSetting("CurrentLevel", level) != 0 ||
            app::ReadSetting("CurrentLevel", &stored) != 0 || stored < level) {
          ++faults;
        }
      }
      return faults > 254 ? 254 : faults;
    };
  };
  EXPECT_EQ(InChildren({unlocker(1), unlocker(2)}), (std::vector<int>{0, 0}))
      << "writes that failed or were lowered";
  EXPECT_EQ(ValueText(), "dword:000003e8\n");
  EXPECT_EQ(KeyFolder(), std::vector<std::string>{"CurrentLevel"});
}

}  // namespace
