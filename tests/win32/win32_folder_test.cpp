// SPDX-License-Identifier: MIT
// The Win32 folder rules korvane-pkg relies on: a folder's listing with each item's kind and
// size, the names Windows cannot hold, and a name's length counted as Windows counts it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace {

// The extra word keeps the folders of different tests apart within one process, as in
// korvane-listing-1234 and korvane-names-1234 for process 1234.
std::string TempFolder(const std::string& what) {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  std::string folder =
      std::string(base) + "korvane-" + what + "-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

TEST(Win32Folder, AListingGivesEachNameItsKindAndSize) {
  const std::string folder = TempFolder("listing");
  { std::ofstream(folder + "\\three.txt", std::ios::binary) << "abc"; }
  CreateDirectoryA((folder + "\\inner").c_str(), nullptr);
  std::vector<platform::FolderEntry> entries;
  // An empty text means the folder was listed; otherwise the text gives the reason.
  ASSERT_EQ(platform::ListFolder(folder, &entries), "");
  // The order in which Windows returns entries depends on the file system, so they are sorted
  // before being checked by index: "inner" comes before "three.txt".
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "inner");
  EXPECT_EQ(entries[0].type, platform::EntryType::kFolder);
  EXPECT_EQ(entries[1].name, "three.txt");
  EXPECT_EQ(entries[1].type, platform::EntryType::kRegular);
  EXPECT_EQ(entries[1].size, 3u);
  // The expected texts are the usual POSIX wordings, so callers see the same message on Windows.
  EXPECT_EQ(platform::ListFolder(folder + "\\three.txt", &entries), "Not a directory");
  EXPECT_EQ(platform::ListFolder(folder + "\\missing", &entries), "No such file or directory");
  // The inner folder and the file go first, because a folder must be empty to be removed.
  RemoveDirectoryA((folder + "\\inner").c_str());
  DeleteFileA((folder + "\\three.txt").c_str());
  RemoveDirectoryA(folder.c_str());
}

// Device names count in any letter case and with an extension, so "nul.txt" is refused, but the
// whole stem must match: "CONSOLE" passes. A dot is refused at the end of a name, not at its
// start.
TEST(Win32Folder, NamesWindowsCannotHoldAreRefused) {
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"a\\b", true},      {"drive:stream", true}, {"what?", true},    {"pipe|d", true},
      {"trailing.", true}, {"space ", true},       {"CON", true},      {"nul.txt", true},
      {"Com1.wav", true},  {"lpt9", true},         {"CONSOLE", false}, {"com0", false},
      {"Sky.jpg", false},  {".hidden", false},     {"a b.png", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!platform::SystemNameFault(c.name).empty(), c.refused) << c.name;
  }
}

TEST(Win32Folder, ANamesLengthIsCountedInUtf16Units) {
  const std::string folder = TempFolder("names");
  // The folder named here does not exist, so the limit must be found without it.
  const platform::NameLimit limit(folder + "\\not\\yet\\made");
  EXPECT_EQ(limit.Fault(std::string(255, 'n')), "");
  EXPECT_EQ(limit.Fault(std::string(256, 'n')),
            "the name is 256 UTF-16 units long; the folder takes at most 255");
  // 200 letters of two bytes each in UTF-8 are 200 units.
  std::string greek;
  // The name comes to 400 bytes, so a count of bytes against 255 would wrongly refuse it.
  for (int i = 0; i < 200; ++i) greek += "\xce\xbb";
  EXPECT_EQ(limit.Fault(greek), "");
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
