// SPDX-License-Identifier: MIT
// The file helpers every writer and reader of the programs goes through: what the programs'
// own tables cannot reach from outside (a header patched after the data, the last byte of a
// bound, a read error, two spellings of one file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/folder.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/same_file.h"
#include "platform/settings_store.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using korvane_test::ReadText;
using korvane_test::WriteText;
using platform::InputOptions;
using platform::OutputFile;

class Files : public testing::Test {
 protected:
  size_t Count() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(root_), fs::directory_iterator()));
  }
  korvane_test::TempFolder folder_;
  const fs::path root_ = folder_.Path();
};

TEST_F(Files, AnOutputAppearsWholeOnlyOnceItIsPublished) {
  const fs::path target = root_ / "out.wav";
  WriteText(target, "old");
  OutputFile file;
  ASSERT_EQ(file.Open(target), "");
  ASSERT_EQ(file.Write("....data"), "");
  ASSERT_EQ(file.WriteAt(0, "HEAD", 4), "");
  EXPECT_EQ(ReadText(target), "old") << "the old file stands until the new one is whole";
  ASSERT_EQ(file.Publish(), "");
  EXPECT_EQ(ReadText(target), "HEADdata");
  // Writes after publishing land in the published file.
  ASSERT_EQ(file.Write("+"), "");
  ASSERT_EQ(file.Close(), "");
  EXPECT_EQ(ReadText(target), "HEADdata+");
  EXPECT_EQ(Count(), 1u) << "no temporary file is left";
}

TEST_F(Files, AnOutputNeverPublishedLeavesNothingAndItsFaultStays) {
  {
    OutputFile file;
    ASSERT_EQ(file.Open(root_ / "dropped.txt"), "");
    ASSERT_EQ(file.Write("half"), "");
  }  // gone without a close, as when a run stops on a fault
  EXPECT_EQ(Count(), 0u);

  OutputFile full;
  // A device is refused at the open, and every later call gives the same fault.
  EXPECT_EQ(full.Open("/dev/full"), "cannot write /dev/full: it is a character device");
  EXPECT_EQ(full.Write("x"), "cannot write /dev/full: it is a character device");
  EXPECT_EQ(full.Close(), "cannot write /dev/full: it is a character device");
}

TEST_F(Files, AnOutputGetsTheModeAPlainFileWould) {
  const mode_t mask = ::umask(022);
  ASSERT_EQ(platform::WriteFileSafely(root_ / "shared.txt", "x", 1), "");
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat((root_ / "shared.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(Files, AReplacedFileKeepsItsModeAndOwnerAndANewOneGetsTheUmasks) {
  const bool root = ::geteuid() == 0;  // only root may give a file to someone else
  const struct {
    const char* name;
    const char* before;  // "none", "file" or "link" (to a file of the mode)
    mode_t mode;         // the old file's
    uid_t owner;         // the old file's, when root
    mode_t mask;
    mode_t expected;
  } cases[] = {
      {"new, the usual umask", "none", 0, 0, 022, 0644},
      {"new, a private umask", "none", 0, 0, 077, 0600},
      {"a private file stays private", "file", 0600, 0, 022, 0600},
      {"a script stays runnable", "file", 0755, 0, 077, 0755},
      {"someone else's file stays theirs", "file", 0640, 4321, 022, 0640},
      {"a link is replaced by a new file", "link", 0600, 0, 022, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = root_ / "out.txt";
    fs::remove(target);
    fs::remove(root_ / "pointed");
    if (std::string(c.before) != "none") {
      const fs::path old = std::string(c.before) == "file" ? target : root_ / "pointed";
      WriteText(old, "old");
      ASSERT_EQ(::chmod(old.c_str(), c.mode), 0);
      if (root && c.owner != 0) {
        ASSERT_EQ(::chown(old.c_str(), c.owner, c.owner), 0);
      }
      if (std::string(c.before) == "link") fs::create_symlink(old, target);
    }
    const mode_t mask = ::umask(c.mask);
    const std::string fault = platform::WriteFileSafely(target, "new", 3);
    ::umask(mask);
    ASSERT_EQ(fault, "");
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, c.expected);
    if (root) {
      EXPECT_EQ(info.st_uid, c.owner);
    }
    EXPECT_EQ(ReadText(target), "new");
    if (std::string(c.before) == "link") {
      EXPECT_EQ(ReadText(root_ / "pointed"), "old");
    }
  }
}

TEST_F(Files, AFileGoesIntoTheFolderHeldOpenWhateverIsPutInItsPlace) {
  // The folder is renamed away and a link to another one put in its place, between the open
  // of the folder (or of the output) and the write.
  fs::create_directory(root_ / "out");
  fs::create_directory(root_ / "elsewhere");
  platform::Folder folder;
  ASSERT_EQ(folder.Open((root_ / "out").string(), false), "");
  OutputFile pending;
  ASSERT_EQ(pending.Open((root_ / "out" / "late.txt").string()), "");
  ASSERT_EQ(pending.Write("late"), "");
  fs::rename(root_ / "out", root_ / "moved");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "out");

  ASSERT_EQ(platform::WriteFileSafely(folder, "early.txt", "early", 5), "");
  ASSERT_EQ(pending.Close(), "");
  EXPECT_EQ(ReadText(root_ / "moved" / "early.txt"), "early");
  EXPECT_EQ(ReadText(root_ / "moved" / "late.txt"), "late");
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere")) << "nothing lands in the other folder";

  // Named by a link from the start, the folder is refused when links are not followed.
  platform::Folder linked;
  EXPECT_EQ(linked.Open((root_ / "out").string(), false),
            "cannot open " + (root_ / "out").string() + ": it is a symbolic link");
}

TEST_F(Files, AStoredValueGoesIntoItsKeysFolderThoughItIsSwapped) {
  platform::SetSettingsRoot((root_ / "store").string());
  platform::SettingsKey key = nullptr;
  uint32_t disposition = 0;
  ASSERT_EQ(platform::CreateKey(nullptr, "Game", &key, &disposition), platform::kSettingsOk);
  fs::create_directory(root_ / "elsewhere");
  fs::rename(root_ / "store" / "Game", root_ / "moved");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "store" / "Game");
  const uint32_t level = 3;
  EXPECT_EQ(platform::SetValue(key, "CurrentLevel", platform::kRegDword, &level, 4),
            platform::kSettingsOk);
  EXPECT_EQ(platform::CloseKey(key), platform::kSettingsOk);
  platform::SetSettingsRoot("");
  EXPECT_EQ(ReadText(root_ / "moved" / "CurrentLevel"), "dword:00000003\n");
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
}

TEST_F(Files, ABoundedReadTakesTheLimitAndNotAByteMore) {
  WriteText(root_ / "eight", "12345678");
  std::string bytes;
  InputOptions options;
  options.limit = 8;
  EXPECT_EQ(platform::ReadFileBounded(root_ / "eight", options, &bytes), "");
  EXPECT_EQ(bytes, "12345678");
  options.limit = 7;
  EXPECT_EQ(platform::ReadFileBounded(root_ / "eight", options, &bytes),
            "cannot read " + (root_ / "eight").string() + ": it is larger than 7 bytes");
  EXPECT_EQ(bytes, "");

  // A device has no size to judge beforehand; the bound stops the read itself.
  options.limit = 1 << 20;
  EXPECT_EQ(platform::ReadFileBounded("/dev/zero", options, &bytes),
            "cannot read /dev/zero: it is larger than 1 MiB");
}

TEST_F(Files, AReadErrorIsAMessage) {
  std::string bytes;
  EXPECT_EQ(platform::ReadFileBounded("/proc/self/mem", {}, &bytes),
            "cannot read /proc/self/mem: Input/output error");
}

TEST_F(Files, ARegularFileIsOpenedWithoutBlockingAndWithoutLinksWhenAsked) {
  ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
  WriteText(root_ / "real", "abc");
  fs::create_symlink(root_ / "real", root_ / "link");
  int fd = -1;
  uint64_t size = 0;
  EXPECT_EQ(platform::OpenRegularFile(root_ / "pipe", {}, &fd, &size),
            "it is a FIFO, not a regular file");
  EXPECT_EQ(platform::OpenRegularFile(root_ / "link", {}, &fd, &size), "");
  EXPECT_EQ(size, 3u);
  ::close(fd);
  InputOptions noLinks;
  noLinks.followLinks = false;
  EXPECT_EQ(platform::OpenRegularFile(root_ / "link", noLinks, &fd, &size),
            "it is a symbolic link");
}

TEST_F(Files, OneFileByAnyOfItsNamesIsTheSameFile) {
  WriteText(root_ / "input", "x");
  fs::create_hard_link(root_ / "input", root_ / "hard");
  fs::create_symlink("input", root_ / "soft");
  fs::create_directory(root_ / "sub");
  const std::string input = (root_ / "input").string();
  const std::string spelt = (root_ / "sub" / ".." / "input").string();
  for (const std::string& alias :
       {input, spelt, (root_ / "hard").string(), (root_ / "soft").string()}) {
    EXPECT_EQ(platform::SameFileFault({{"--script", input}}, {{"--trace", alias}}),
              "--trace " + alias + " is the same file as --script " + input);
  }
  EXPECT_EQ(
      platform::SameFileFault({{"--script", input}}, {{"--trace", (root_ / "other").string()}}),
      "");
  // Two outputs that do not exist yet, by one spelling and by two.
  EXPECT_EQ(platform::SameFileFault({}, {{"--trace", "new"}, {"--audio-out", "new"}}),
            "--audio-out new is the same file as --trace new");
  EXPECT_EQ(platform::SameFileFault({}, {{"--trace", "new"}, {"--audio-out", "./new"}}),
            "--audio-out ./new is the same file as --trace new");
  EXPECT_EQ(platform::SameFileFault({}, {{"--trace", "new"}, {"--audio-out", "sub/new"}}), "");
}

}  // namespace
