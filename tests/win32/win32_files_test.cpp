// SPDX-License-Identifier: MIT
// The Win32 versions of the platform's file and store rules: what a malformed registry value
// reads as, the safe write's refusals and replacement, and a file's identity across spellings.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/same_file.h"
#include "platform/settings_store.h"

namespace {

// The entries of a folder other than "." and "..".
int EntriesIn(const std::string& folder) {
  WIN32_FIND_DATAA found;
  // The search pattern is the folder plus "\*", so it matches each entry, whatever its name or
  // kind.
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  // A search that cannot start counts as zero, so a folder that is missing gives the same answer
  // as an empty one.
  if (search == INVALID_HANDLE_VALUE) return 0;
  int entries = 0;
  do {
    // Windows lists "." and ".." among a folder's entries: a folder holding just value.txt comes
    // back as three names and counts as 1.
    if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") ++entries;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

// The name carries the process id, so two runs at once do not share a folder, but the tests within
// one run all get the same path. Each test must therefore empty and remove the folder before it
// ends, or the entry counts of a later one come out wrong. GetTempPathA ends its path in a
// backslash, which is why the name is joined on without one.
std::string TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  std::string folder = std::string(base) + "korvane-test-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// Plants wrong values through the Windows API and reads them back through the platform's store,
// since the reading side is what must cope with data another program wrote.
TEST(Win32Store, ValuesOfAnotherTypeOrSizeReadAsMalformed) {
  const std::string root = "Software\\KorvaneTests\\store-" + std::to_string(GetCurrentProcessId());
  platform::SetSettingsRoot(root);
  platform::SettingsKey key = nullptr;
  uint32_t disposition = 0;
  ASSERT_EQ(platform::CreateKey(nullptr, "Korvane", &key, &disposition), platform::kSettingsOk);
  // The root holds this process's id, so the key is expected not to exist yet.
  EXPECT_EQ(disposition, platform::kCreatedNewKey);
  HKEY raw = nullptr;
  const std::wstring path = std::wstring(root.begin(), root.end()) + L"\\Korvane";
  // A second handle on the same key, opened for setting values only, lets the test write types
  // directly with the Windows API.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &raw), ERROR_SUCCESS);
  // The bytes are built with an explicit length so that zero bytes survive. The REG_SZ case is 4
  // bytes long, exactly a double word's size, so the type alone must give it away; the other two
  // differ in size as well, at 8 and 2 bytes.
  struct Case {
    const char* what;
    DWORD type;
    std::string bytes;
  } cases[] = {
      {"a string", REG_SZ, std::string("2\0\0\0", 4)},
      {"a quad word", REG_QWORD, std::string(8, '\2')},
      {"a short binary", REG_BINARY, std::string(2, '\2')},
  };
  for (const Case& c : cases) {
    // Each pass overwrites the same value name, so nothing has to be deleted between cases.
    RegSetValueExW(raw, L"CurrentLevel", 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                   DWORD(c.bytes.size()));
    // The size goes in by address as the room in value, so it starts again at 4 for each case.
    uint32_t type = 0, value = 0, size = 4;
    EXPECT_EQ(platform::QueryValue(key, "CurrentLevel", &type, &value, &size),
              platform::kSettingsInvalidData)
        << c.what;
  }
  // A proper double word written over the last malformed value must read back normally.
  const uint32_t level = 3;
  ASSERT_EQ(platform::SetValue(key, "CurrentLevel", platform::kRegDword, &level, 4),
            platform::kSettingsOk);
  uint32_t type = 0, value = 0, size = 4;
  EXPECT_EQ(platform::QueryValue(key, "CurrentLevel", &type, &value, &size), platform::kSettingsOk);
  EXPECT_EQ(value, 3u);
  EXPECT_EQ(type, platform::kRegDword);
  RegCloseKey(raw);
  EXPECT_EQ(platform::CloseKey(key), platform::kSettingsOk);
  RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(root.begin(), root.end()).c_str());
  platform::SetSettingsRoot("");
}

// --settings names a key below HKEY_CURRENT_USER: a folder's path would only make keys named
// "C:" or "..".
TEST(Win32Store, ARootThatIsNoKeyPathIsRefused) {
  struct Case {
    const char* root;
    const char* said;  // part of the refusal, or nullptr for a root that is taken
  } cases[] = {
      {"Software\\KorvaneTests\\a", nullptr},
      {"HKEY_CURRENT_USER\\Software\\Korvane", nullptr},
      {"Software/KorvaneTests", nullptr},
      {"C:\\Users\\me\\settings", "is a folder"},
      {"Z:/tmp/settings", "is a folder"},
      {"\\\\server\\share", "network path"},
      {"Software\\..\\..\\Elsewhere", "\"..\" part"},
      {"..", "\"..\" part"},
      {"Software/./Korvane", "\".\" part"},
  };
  for (const Case& c : cases) {
    // The fault comes back as text, and an empty text means the root is accepted.
    const std::string fault = platform::SettingsRootFault(c.root);
    if (c.said == nullptr) {
      EXPECT_EQ(fault, "") << c.root;
    } else {
      // Only a telling part of the message is matched, so the rest of its wording can change
      // without breaking the test.
      EXPECT_NE(fault.find(c.said), std::string::npos) << c.root << ": " << fault;
      EXPECT_NE(fault.find(platform::PrintablePath(c.root)), std::string::npos)
          << "names what was given, as Windows spells it: " << fault;
    }
  }
}

TEST(Win32Files, ASafeWriteReplacesAFileAndRefusesAFolder) {
  const std::string folder = TempFolder();
  const std::string target = folder + "/value.txt";
  { std::ofstream(target) << "old"; }
  // The last argument is the byte count, 3 for "new"; an empty result means success.
  EXPECT_EQ(platform::WriteFileSafely(target, "new", 3), "");
  std::string bytes;
  EXPECT_EQ(platform::ReadFileBounded(target, {}, &bytes), "");
  EXPECT_EQ(bytes, "new");
  const std::string fault = platform::WriteFileSafely(folder, "x", 1);
  EXPECT_NE(fault.find("it is a folder"), std::string::npos) << fault;
  // Nothing is left beside the target.
  const int files = EntriesIn(folder);
  // Only value.txt may remain: a temporary file left by either write would make this 2.
  EXPECT_EQ(files, 1);
  // RemoveDirectoryA takes only an empty folder, so the file has to go first.
  DeleteFileA(target.c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST(Win32Files, AFileIsTheSameHoweverItsPathIsSpelt) {
  const std::string folder = TempFolder();
  const std::string file = folder + "\\same.txt";
  { std::ofstream(file) << "x"; }
  const auto one = platform::IdentifyFile(file);
  const auto two = platform::IdentifyFile(folder + "/./same.txt");
  // These stop the test before an empty optional is dereferenced below.
  ASSERT_TRUE(one.has_value());
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(*one, *two);
  // Windows file names ignore case by default, so SAME.TXT names the file made as same.txt, and
  // giving it to both options must yield a fault.
  EXPECT_NE(platform::SameFileFault({{"--script", file}}, {{"--trace", folder + "/SAME.TXT"}}), "");
  DeleteFileA(file.c_str());
  RemoveDirectoryA(folder.c_str());
}

// A name Windows would take for a device or shorten (its trailing dots and spaces dropped) is
// refused however the path is spelt, before anything is made: a \\?\ path turns Windows'
// own name rules off, so they are the write's to keep.
TEST(Win32Files, ASafeWriteRefusesNamesWindowsWouldChangeInEverySpelling) {
  const std::string folder = TempFolder();
  char full[MAX_PATH];
  ASSERT_NE(GetFullPathNameA(folder.c_str(), MAX_PATH, full, nullptr), 0u);
  const std::string absolute = full;
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {folder + "/t.json.", "ends in a dot or a space"},
      {folder + "\\t.json ", "ends in a dot or a space"},
      {absolute + "\\CON", "keeps for a device"},
      {absolute + "\\nul.wav", "keeps for a device"},
      {"\\\\?\\" + absolute + "\\a.wav.", "ends in a dot or a space"},
      {"\\\\?\\" + absolute + "\\COM1.txt", "keeps for a device"},
  };
  for (const auto& c : cases) {
    const std::string fault = platform::WriteFileSafely(c.path, "x", 1);
    EXPECT_NE(fault.find(c.reason), std::string::npos) << c.path << ": " << fault;
  }
  const int files = EntriesIn(folder);
  EXPECT_EQ(files, 0) << "nothing was made";
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
