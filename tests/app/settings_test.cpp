// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// "CurrentLevel" in a store rooted in a fresh temporary folder, as on a first run.
class StoredSetting : public testing::Test {
 protected:
  // Points the settings store at a temporary folder, then works it through ReadSetting and
  // WriteSetting while looking at the folders and files beneath. A key is a folder and a value is
  // a file in it, so a test can stage a missing, malformed or blocked store with plain file
  // operations. Results are codes: 0 is success, 1 a first run, others a failure.
  void SetUp() override {
    platform::SetSettingsRoot(root_.string());
  }
  void TearDown() override {
    platform::SetSettingsRoot("");
  }

  fs::path ProgramKey() const { return root_ / "SOFTWARE" / "Orrinworks" / "Korvane"; }
  fs::path ValueFile() const { return ProgramKey() / "CurrentLevel"; }
  // Read as binary, so that the newline is compared exactly as stored.
  std::string ValueText() const {
    std::ifstream in(ValueFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  korvane_test::TempFolder temp_;
  // Initialised from temp_, so it must stay declared below it.
  const fs::path root_ = temp_.Path();
};

TEST_F(StoredSetting, FirstRunCreatesTheKeyPathAndReportsIt) {
  uint32_t level = 0;
  // The read itself makes the key path but leaves the value missing; the 1 tells the caller so.
  EXPECT_EQ(app::ReadSetting("CurrentLevel", &level), 1u);
  EXPECT_TRUE(fs::is_directory(ProgramKey()));
  EXPECT_FALSE(fs::exists(ValueFile()));
  // The repair a new match makes, then what the next match reads.
  EXPECT_EQ(app::WriteSetting("CurrentLevel", 1), 0u);
  EXPECT_EQ(ValueText(), "dword:00000001\n");
  EXPECT_EQ(app::ReadSetting("CurrentLevel", &level), 0u);
  EXPECT_EQ(level, 1u);
}

TEST_F(StoredSetting, AKeyWithoutTheValueIsNotFound) {
  fs::create_directories(ProgramKey());
  uint32_t level = 0;
  // The key was there before the read, so this is not reported as a first run.
  EXPECT_EQ(app::ReadSetting("CurrentLevel", &level), platform::kSettingsFileNotFound);
}

TEST_F(StoredSetting, StoredValuesReadBackUnchecked) {
  for (uint32_t stored : {3u, 2u, 0u, 0xFFFFFFFFu}) {
    ASSERT_EQ(app::WriteSetting("CurrentLevel", stored), 0u);
    // A value that is in none of the cases, so a read that left it untouched would show.
    uint32_t level = 12345;
    EXPECT_EQ(app::ReadSetting("CurrentLevel", &level), 0u);
    EXPECT_EQ(level, stored);
  }
}

TEST_F(StoredSetting, AMalformedValueIsAFailureButNotAFirstRun) {
  fs::create_directories(ProgramKey());
  std::ofstream(ValueFile()) << "level three\n";
  uint32_t level = 0;
  const uint32_t result = app::ReadSetting("CurrentLevel", &level);
  EXPECT_NE(result, 0u);
  // A malformed value must not pass for a first run.
  EXPECT_NE(result, 1u);
  // The repair overwrites it.
  EXPECT_EQ(app::WriteSetting("CurrentLevel", 1), 0u);
  EXPECT_EQ(app::ReadSetting("CurrentLevel", &level), 0u);
  EXPECT_EQ(level, 1u);
}

TEST_F(StoredSetting, ABrokenKeyPathFailsBothOperations) {
  fs::create_directories(root_ / "SOFTWARE");
  // A plain file takes the place of a folder on the way, so the key beneath it can be neither
  // opened nor made.
  std::ofstream(root_ / "SOFTWARE" / "Orrinworks") << "in the way";
  uint32_t level = 0;
  const uint32_t read = app::ReadSetting("CurrentLevel", &level);
  EXPECT_NE(read, 0u);
  EXPECT_NE(read, 1u);
  EXPECT_NE(app::WriteSetting("CurrentLevel", 2), 0u);
}

}  // namespace
