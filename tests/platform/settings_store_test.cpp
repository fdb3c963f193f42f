// SPDX-License-Identifier: MIT
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace platform;

// A file that cannot be opened reads as an empty string, so a missing value file fails a
// comparison with non-empty text instead of throwing. Binary mode keeps carriage returns as they
// are on disk.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next call reads it. Older content is replaced, and the parent folder has to exist
// already.
void WriteWhole(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A store rooted in a fresh temporary folder; the root itself does not exist yet.
class SettingsStore : public testing::Test {
 protected:
  // The root is one setting for the whole process, so each test points it at its own folder before
  // opening a key.
  void SetUp() override {
    SetSettingsRoot(root_.string());
  }
  // An empty root brings back the default one, so a test that runs later does not inherit this
  // folder.
  void TearDown() override {
    SetSettingsRoot("");
  }

  // Opens a key directly under the root; the caller closes it. The check is an EXPECT because
  // gtest's ASSERT macros return without a value and cannot be used in a function that returns
  // one.
  SettingsKey OpenKey(const std::string& name, uint32_t* disposition = nullptr) {
    SettingsKey key = nullptr;
    uint32_t ignored = 0;
    EXPECT_EQ(CreateKey(nullptr, name, &key, disposition ? disposition : &ignored), kSettingsOk);
    return key;
  }

  // Members are initialised in the order they are declared: folder_ is taken from temp_ and root_
  // from folder_, so these three lines cannot be reordered.
  korvane_test::TempFolder temp_;
  const fs::path folder_ = temp_.Path();
  const fs::path root_ = folder_ / "registry";
};

TEST_F(SettingsStore, CreateKeyMakesTheRootAndReportsNewThenExisting) {
  SettingsKey key = nullptr;
  uint32_t disposition = 0;
  ASSERT_EQ(CreateKey(nullptr, "SOFTWARE", &key, &disposition), kSettingsOk);
  EXPECT_EQ(disposition, kCreatedNewKey);
  SettingsKey child = nullptr;
  ASSERT_EQ(CreateKey(key, "Orrinworks", &child, &disposition), kSettingsOk);
  EXPECT_EQ(disposition, kCreatedNewKey);
  EXPECT_TRUE(fs::is_directory(root_ / "SOFTWARE" / "Orrinworks"));
  EXPECT_EQ(CloseKey(child), kSettingsOk);
  EXPECT_EQ(CloseKey(key), kSettingsOk);

  // Both keys are closed by now, so the answer "existing" has to come from the folder on disk, not
  // from a handle still open.
  ASSERT_EQ(CreateKey(nullptr, "SOFTWARE", &key, &disposition), kSettingsOk);
  EXPECT_EQ(disposition, kOpenedExistingKey);
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, AFileWhereAKeyShouldBeFailsTheKey) {
  fs::create_directories(root_);
  WriteWhole(root_ / "SOFTWARE", "not a folder");
  // Starts as a non-null value, so the check for nullptr below proves that the failing call
  // cleared it.
  SettingsKey key = reinterpret_cast<SettingsKey>(1);
  uint32_t disposition = 0;
  EXPECT_NE(CreateKey(nullptr, "SOFTWARE", &key, &disposition), kSettingsOk);
  EXPECT_EQ(key, nullptr);
}

TEST_F(SettingsStore, ValuesAreOneDwordLineAndReadBack) {
  SettingsKey key = OpenKey("Korvane");
  // Eight different digits show the order in the file, highest first, and that letters are written
  // in lower case.
  const uint32_t stored = 0x1234abcd;
  ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &stored, 4), kSettingsOk);
  EXPECT_EQ(ReadWhole(root_ / "Korvane" / "CurrentLevel"), "dword:1234abcd\n");

  uint32_t value = 0, type = 0, size = 4;
  ASSERT_EQ(QueryValue(key, "CurrentLevel", &type, &value, &size), kSettingsOk);
  EXPECT_EQ(value, stored);
  EXPECT_EQ(type, kRegDword);
  EXPECT_EQ(size, 4u);

  const uint32_t replaced = 3;
  ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &replaced, 4), kSettingsOk);
  EXPECT_EQ(ReadWhole(root_ / "Korvane" / "CurrentLevel"), "dword:00000003\n");
  // Nothing of the write is left beside the value.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Korvane"), fs::directory_iterator()), 1);
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, QueryReportsMissingValuesAndSmallBuffers) {
  SettingsKey key = OpenKey("Korvane");
  // 77 is a marker: a query that finds nothing must leave the caller's value alone, so a default
  // put there beforehand survives.
  uint32_t value = 77, type = 0, size = 4;
  EXPECT_EQ(QueryValue(key, "CurrentLevel", &type, &value, &size), kSettingsFileNotFound);
  EXPECT_EQ(value, 77u);

  const uint32_t stored = 2;
  ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &stored, 4), kSettingsOk);
  // Two bytes cannot hold a dword. The query reports the four it needs through size and leaves the
  // buffer untouched rather than half filled.
  uint8_t small[2] = {9, 9};
  size = 2;
  EXPECT_EQ(QueryValue(key, "CurrentLevel", &type, small, &size), kSettingsMoreData);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(small[0], 9);
  // A null buffer asks only for the size, and that counts as success, unlike a buffer that is too
  // small.
  size = 0;
  EXPECT_EQ(QueryValue(key, "CurrentLevel", &type, nullptr, &size), kSettingsOk);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, OnlyDwordsOfFourBytesAreStored) {
  SettingsKey key = OpenKey("Korvane");
  const uint32_t value = 1;
  EXPECT_EQ(SetValue(key, "CurrentLevel", 1, &value, 4), kSettingsInvalidParameter);
  EXPECT_EQ(SetValue(key, "CurrentLevel", kRegDword, &value, 2), kSettingsInvalidParameter);
  // Joined to the key's folder, this name would land beside it as root_/escape, which is why that
  // path is checked below as well.
  EXPECT_EQ(SetValue(key, "../escape", kRegDword, &value, 4), kSettingsInvalidParameter);
  EXPECT_FALSE(fs::exists(root_ / "Korvane" / "CurrentLevel"));
  EXPECT_FALSE(fs::exists(root_ / "escape"));
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

struct MalformedCase {
  const char* what;
  // A std::string, not a C string, because the binary case holds zero bytes that would end one
  // early.
  std::string content;
};

TEST_F(SettingsStore, MalformedValueFilesAreInvalidData) {
  // A good file is "dword:" in lower case, exactly eight hex digits, then nothing, one LF or one
  // CRLF. The rows break that rule in different places; the last one begins with a good line, so a
  // reader that stopped at the first newline would wrongly accept it.
  const MalformedCase cases[] = {
      {"empty", ""},
      {"too few digits", "dword:3\n"},
      {"not hex", "dword:0000000g\n"},
      {"upper-case type", "DWORD:00000003\n"},
      {"a second line", "dword:00000003\n\n"},
      {"a carriage return alone", "dword:00000003\r"},
      {"the ends swapped", "dword:00000003\n\r"},
      {"a space before the newline", "dword:00000003 \n"},
      {"a second line after CRLF", "dword:00000003\r\n\r\n"},
      {"another type", "hex:03,00,00,00\n"},
      {"binary", std::string("\x03\x00\x00\x00", 4)},
      {"nine digits", "dword:000000003\n"},
      {"a megabyte behind a good line", "dword:00000003\n" + std::string(1 << 20, 'x')},
  };
  SettingsKey key = OpenKey("Korvane");
  for (const MalformedCase& c : cases) {
    WriteWhole(root_ / "Korvane" / "CurrentLevel", c.content);
    // Set afresh for each row, so a value written by one bad file cannot hide behind the next.
    uint32_t value = 77, type = 0, size = 4;
    EXPECT_EQ(QueryValue(key, "CurrentLevel", &type, &value, &size), kSettingsInvalidData) << c.what;
    EXPECT_EQ(value, 77u) << c.what;
  }
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, HandEditedFormsAreReadAndTheNextWriteIsCanonical) {
  const struct {
    const char* what;
    std::string content;
    uint32_t value;
  } cases[] = {
      {"as written", "dword:00000003\n", 3},
      {"no final newline", "dword:00000002", 2},
      {"CRLF", "dword:00000003\r\n", 3},
      {"upper-case digits", "dword:0000ABCD\n", 0xabcd},
      {"mixed case without a newline", "dword:00aBcDeF", 0xabcdef},
      {"upper-case digits and CRLF", "dword:FFFFFFFF\r\n", 0xffffffff},
  };
  SettingsKey key = OpenKey("Korvane");
  for (const auto& c : cases) {
    WriteWhole(root_ / "Korvane" / "CurrentLevel", c.content);
    uint32_t value = 77, type = 0, size = 4;
    EXPECT_EQ(QueryValue(key, "CurrentLevel", &type, &value, &size), kSettingsOk) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
    // Writes back the number just read, so a hand-edited spelling such as "dword:0000ABCD" without
    // its newline or with CRLF ends as the one canonical line.
    ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &value, 4), kSettingsOk);
    // Exactly enough: six characters of "dword:", eight digits, the newline and the final zero
    // make 16.
    char canonical[16];
    std::snprintf(canonical, sizeof canonical, "dword:%08x\n", c.value);
    EXPECT_EQ(ReadWhole(root_ / "Korvane" / "CurrentLevel"), canonical) << c.what;
  }
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, AFolderOrAPipeInPlaceOfTheValueIsInvalidData) {
  SettingsKey key = OpenKey("Korvane");
  uint32_t value = 0, type = 0, size = 4;
  fs::create_directory(root_ / "Korvane" / "Folder");
  EXPECT_EQ(QueryValue(key, "Folder", &type, &value, &size), kSettingsInvalidData);
  // A pipe with no writer would block a plain open for ever.
  ASSERT_EQ(::mkfifo((root_ / "Korvane" / "Pipe").c_str(), 0600), 0);
  EXPECT_EQ(QueryValue(key, "Pipe", &type, &value, &size), kSettingsInvalidData);
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, ALeftoverTemporaryFileDoesNotDisturbTheValue) {
  SettingsKey key = OpenKey("Korvane");
  const uint32_t stored = 3;
  ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &stored, 4), kSettingsOk);
  // What a crash between writing and renaming leaves behind.
  WriteWhole(root_ / "Korvane" / ".CurrentLevel.Ab12Cd", "dword:000");
  uint32_t value = 0, type = 0, size = 4;
  EXPECT_EQ(QueryValue(key, "CurrentLevel", &type, &value, &size), kSettingsOk);
  EXPECT_EQ(value, 3u);
  // The leftover is brand new and no lock is held, so this write has to succeed beside it and
  // cannot count on removing it first.
  const uint32_t next = 2;
  ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &next, 4), kSettingsOk);
  EXPECT_EQ(QueryValue(key, "CurrentLevel", &type, &value, &size), kSettingsOk);
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, AWriteUnderTheLockRemovesLeftoversOfItsOwnNamingOnly) {
  SettingsKey key = OpenKey("Korvane");
  // While the lock is held no other holder can be between making its temporary file and renaming
  // it, so leftovers go whatever their age. Those below were written a moment ago and are still
  // removed.
  ASSERT_EQ(LockValue(key, "CurrentLevel"), kSettingsOk);
  const fs::path folder = root_ / "Korvane";
  const char* const leftovers[] = {".CurrentLevel.Ab12Cd", ".CurrentLevel.000000"};
  const char* const others[] = {
      ".CurrentLevel.Ab12C",    // five letters: not mkstemp's
      ".CurrentLevel.Ab12Cd7",  // seven
      ".CurrentLevel.Ab-2Cd",   // not letters and digits
      ".Other.Ab12Cd",          // another value's
      "CurrentLevel.Ab12Cd",    // not hidden
      "notes.txt",
  };
  for (const char* name : leftovers) WriteWhole(folder / name, "dword:000");
  for (const char* name : others) WriteWhole(folder / name, "kept");
  // "Folder" has six letters, so the name fits the pattern of a leftover; only its being a
  // directory saves it.
  fs::create_directory(folder / ".CurrentLevel.Folder");  // not a file of ours either
  const uint32_t stored = 2;
  ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &stored, 4), kSettingsOk);
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const char* name : others) EXPECT_EQ(ReadWhole(folder / name), "kept") << name;
  EXPECT_TRUE(fs::is_directory(folder / ".CurrentLevel.Folder"));
  // "lock" has four letters, so the lock's own file does not match the pattern and outlives the
  // clean-up.
  EXPECT_TRUE(fs::is_regular_file(folder / ".CurrentLevel.lock"));
  EXPECT_EQ(ReadWhole(folder / "CurrentLevel"), "dword:00000002\n");
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

// Without the lock another game may be between making its temporary file and renaming it:
// only a leftover too old for any running write is removed.
TEST_F(SettingsStore, AWriteWithoutTheLockRemovesOnlyStaleLeftovers) {
  SettingsKey key = OpenKey("Korvane");
  const fs::path folder = root_ / "Korvane";
  // Every suffix has six letters or digits, so all the names match and age alone decides. The rows
  // place the limit somewhere between 30 and 120 minutes.
  const struct {
    const char* name;
    std::chrono::minutes age;
    bool removed;
  } cases[] = {
      {".CurrentLevel.Fresh0", std::chrono::minutes(0), false},
      {".CurrentLevel.Minute", std::chrono::minutes(1), false},
      {".CurrentLevel.HalfHr", std::chrono::minutes(30), false},
      {".CurrentLevel.TwoHrs", std::chrono::minutes(120), true},
      {".CurrentLevel.OneDay", std::chrono::minutes(24 * 60), true},
  };
  const auto now = fs::file_time_type::clock::now();
  for (const auto& c : cases) {
    WriteWhole(folder / c.name, "dword:000");
    // Set after the content is written, since writing would move the time back to the present.
    fs::last_write_time(folder / c.name, now - c.age);
  }
  const uint32_t stored = 3;
  ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &stored, 4), kSettingsOk);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, TheLockHoldsOffAnotherHolderUntilTheKeyIsClosed) {
  SettingsKey first = OpenKey("Korvane");
  SettingsKey second = OpenKey("Korvane");
  ASSERT_EQ(LockValue(first, "CurrentLevel"), kSettingsOk);
  // An flock belongs to the open file description, so a second open in this same process competes
  // for it just as another game would.
  const int fd = ::open((root_ / "Korvane" / ".CurrentLevel.lock").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "held by the first key";
  // Locking again through the same key is refused at once; it neither waits for itself nor
  // succeeds twice.
  EXPECT_EQ(LockValue(first, "CurrentLevel"), kSettingsInvalidParameter) << "held already";
  EXPECT_EQ(CloseKey(first), kSettingsOk);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "released by the close";
  ::flock(fd, LOCK_UN);
  ::close(fd);
  // Works only because fd gave up its own lock just above; the second key would otherwise be
  // competing with it.
  EXPECT_EQ(LockValue(second, "CurrentLevel"), kSettingsOk);
  EXPECT_EQ(LockValue(second, "../CurrentLevel"), kSettingsInvalidParameter);
  EXPECT_EQ(CloseKey(second), kSettingsOk);
}

TEST_F(SettingsStore, AValueIsWrittenOverALinkButNeverIntoAFolderOrAPipe) {
  SettingsKey key = OpenKey("Korvane");
  const fs::path value = root_ / "Korvane" / "CurrentLevel";
  // Lies outside the root, so any change to it means that a write followed the link.
  const fs::path victim = folder_ / "victim";
  WriteWhole(victim, "not the game's");
  const struct {
    const char* what;
    void (*plant)(const fs::path& value, const fs::path& victim);
    uint32_t result;
  } cases[] = {
      {"a link", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); },
       kSettingsOk},
      {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
       kSettingsIsFolder},
      {"a pipe", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0600); },
       kSettingsWriteFault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes a link itself and not its target, so the victim survives from row to row. In the
    // first round there is nothing to remove, which is no error.
    fs::remove_all(value);
    c.plant(value, victim);
    // symlink_status looks at the link and not at what it points to, so a planted link is recorded
    // as a link.
    const fs::file_type planted = fs::symlink_status(value).type();
    const uint32_t stored = 2;
    EXPECT_EQ(SetValue(key, "CurrentLevel", kRegDword, &stored, 4), c.result);
    EXPECT_EQ(ReadWhole(victim), "not the game's");
    if (c.result == kSettingsOk) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(value)));
      EXPECT_EQ(ReadWhole(value), "dword:00000002\n");
    } else {
      EXPECT_EQ(fs::symlink_status(value).type(), planted) << "left as it was";
    }
    // The one entry is the value itself. No lock was taken in this test, so there is no lock file
    // to count either.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Korvane"), fs::directory_iterator()), 1)
        << "no temporary file is left";
  }
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

TEST_F(SettingsStore, AWriteIntoAVanishedKeyFails) {
  SettingsKey key = OpenKey("Korvane");
  const uint32_t stored = 2;
  ASSERT_EQ(SetValue(key, "CurrentLevel", kRegDword, &stored, 4), kSettingsOk);
  fs::remove_all(root_ / "Korvane");  // the key's folder vanished under the open key
  const uint32_t next = 3;
  // Any failure will do; what matters is that the write does not report success for a value that
  // was not stored. The key can still be closed afterwards.
  EXPECT_NE(SetValue(key, "CurrentLevel", kRegDword, &next, 4), kSettingsOk);
  EXPECT_EQ(CloseKey(key), kSettingsOk);
}

// Remembers one environment variable and puts it back when the scope ends, so a test may change it
// freely.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(const char* name) : name_(name) {
    // Copied at once, because the pointer from getenv may no longer be valid after a later setenv.
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvironmentGuard() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty means the variable was unset, which is restored as unset and not as an empty string.
  std::optional<std::string> saved_;
};

struct RootCase {
  const char* xdgConfigHome;  // nullptr: unset
  const char* home;
  const char* root;
};

TEST(DefaultSettingsRoot, FollowsTheConfigHomeRules) {
  EnvironmentGuard keepXdg("XDG_CONFIG_HOME");
  EnvironmentGuard keepHome("HOME");
  const RootCase cases[] = {
      {"/xdg", "/home/player", "/xdg/korvane/registry"},
      {nullptr, "/home/player", "/home/player/.config/korvane/registry"},
      {"", "/home/player", "/home/player/.config/korvane/registry"},
      {"relative", "/home/player", "/home/player/.config/korvane/registry"},
  };
  for (const RootCase& c : cases) {
    if (c.xdgConfigHome) {
      ::setenv("XDG_CONFIG_HOME", c.xdgConfigHome, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(DefaultSettingsRoot(), c.root) << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
  }
  // This test has no fixture, so it clears the root itself before comparing.
  SetSettingsRoot("");
  EXPECT_EQ(SettingsRoot(), DefaultSettingsRoot());
}

}  // namespace
