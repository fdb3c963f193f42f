// SPDX-License-Identifier: MIT
// Every file the programs write, against every kind of thing that can stand at its path: each
// writer either puts a whole new file in place or says why not and leaves the disk as it was.
// Links at the target are replaced, never followed; folders, FIFOs and devices, and links to
// them, are refused; a missing folder and a full disk are reported with the path and exit
// status.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/full_disk.h"
#include "support/game_package.h"
#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using korvane_test::ReadText;
using korvane_test::WriteText;
using korvane_test::RunPkg;
using korvane_test::RunResult;
using korvane_test::Sandbox;

// What a folder holds, links and special files as themselves, so that two snapshots show
// whether anything in it changed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> items;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path path = it->path();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) continue;
    std::string what;
    if (S_ISLNK(info.st_mode)) {
      what = "link to " + fs::read_symlink(path).string();
    } else if (S_ISREG(info.st_mode)) {
      what = "file: " + ReadText(path);
    } else if (S_ISDIR(info.st_mode)) {
      what = "folder";
    } else {
      what = "special " + std::to_string(info.st_mode & S_IFMT);
    }
    items[path.lexically_relative(folder).string()] = what;
  }
  return items;
}

struct Writer {
  const char* name;
  int failStatus;
  bool makesFolder;  // creates a missing folder itself
  // Runs the program so that it writes target, whose name is always "out.png".
  std::function<RunResult(const fs::path& target)> run;
  // The signal a run that wrote ends by, once its outputs are in place (0: it exits 0).
  int endSignal = 0;
};

enum class Setup {
  kNothing,
  kLinkAtTarget,
  kLinkAtOldTemporary,
  kFolder,
  kFifo,
  kLinkToFifo,
  kDevice,
  kMissingFolder,
  kFullDisk
};

struct TargetCase {
  const char* name;
  Setup setup;
  const char* reason;  // in the message when the writer refuses; nullptr when it writes
};

class OutputFiles : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(inputs_.Path() + "/folder");
    WriteText(inputs_.Path() + "/folder/a.txt", "packed");
    package_ = inputs_.Path() + "/out.pkg";
    korvane_test::WritePackage(package_, {{"out.png", {'p', 'n', 'g'}}});
  }

  std::vector<Writer> Writers() {
    const std::string folder = inputs_.Path() + "/folder";
    const std::string package = package_;
    return {
        {"korvane --trace", 2, false,
         [](const fs::path& target) {
           Sandbox sandbox;
           return sandbox.Run("wait 100\n", {"--trace", target.string()});
         }},
        {"korvane --audio-out", 2, false,
         [](const fs::path& target) {
           Sandbox sandbox;
           return sandbox.Run("wait 1000\n", {"--audio-out", target.string()});
         }},
        {"korvane --record (in the window)", 2, false,
         [](const fs::path& target) {
           Sandbox sandbox;
           korvane_test::RunOptions options;
           options.timeout = std::chrono::seconds(60);
           options.environment = {{"SDL_VIDEODRIVER", "dummy"},
                                  {"SDL_AUDIODRIVER", "dummy"},
                                  {"XDG_RUNTIME_DIR", sandbox.Root()}};
           // A window that opened is asked to end, as a desktop asks, once it is well started
           // (listening for a second copy, and a while after); one that refused its output has
           // ended by itself.
           std::atomic<bool> ended = false;
           std::thread closer;
           const std::string socket = sandbox.Root() + "/korvane.sock";
           options.started = [&](int pid) {
             closer = std::thread([pid, socket, &ended] {
               const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
               while (!ended && !fs::exists(socket) && std::chrono::steady_clock::now() < deadline) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
               }
               for (int i = 0; i < 25 && !ended; ++i) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
               }
               if (!ended) ::kill(pid, SIGTERM);
             });
           };
           RunResult run = korvane_test::RunProgram(
               {"--settings", sandbox.SettingsDir(), "--record", target.string()}, options);
           ended = true;
           closer.join();
           return run;
         },
         SIGTERM},
        {"korvane shot", 2, true,
         [](const fs::path& target) {
           Sandbox sandbox;
           return sandbox.Run("shot out\n", {"--shots", target.parent_path().string()});
         }},
        {"korvane-pkg pack -o", 1, false,
         [folder](const fs::path& target) {
           return RunPkg({"pack", folder, "-o", target.string()});
         }},
    };
  }

  korvane_test::TempFolder inputs_;
  std::string package_;
};

TEST_F(OutputFiles, EveryWriterReplacesLinksAndRefusesWhatIsNotAFile) {
  const TargetCase cases[] = {
      {"nothing there", Setup::kNothing, nullptr},
      {"a link at the target", Setup::kLinkAtTarget, nullptr},
      {"a link at the old temporary name", Setup::kLinkAtOldTemporary, nullptr},
      {"a folder", Setup::kFolder, "it is a folder"},
      {"a FIFO", Setup::kFifo, "it is a FIFO"},
      {"a link to a FIFO, as /dev/stdout may be", Setup::kLinkToFifo, "it is a link to a FIFO"},
      {"a device", Setup::kDevice, "it is a character device"},
      {"a missing folder", Setup::kMissingFolder, "No such file or directory"},
      {"a full disk", Setup::kFullDisk, "No space left on device"},
  };
  for (const Writer& writer : Writers()) {
    for (const TargetCase& c : cases) {
      SCOPED_TRACE(std::string(writer.name) + ", " + c.name);
      korvane_test::TempFolder scratch;
      const fs::path victim = fs::path(scratch.Path()) / "victim.txt";
      WriteText(victim, "someone else's file");
      const fs::path box = fs::path(scratch.Path()) / "box";
      fs::create_directories(box);
      fs::path target = box / "out.png";
      std::unique_ptr<korvane_test::FullDisk> disk;
      switch (c.setup) {
        case Setup::kNothing:
          break;
        case Setup::kLinkAtTarget:
          fs::create_symlink(victim, target);
          break;
        case Setup::kLinkAtOldTemporary:
          fs::create_symlink(victim, box / "out.png.partial");
          break;
        case Setup::kFolder:
          fs::create_directory(target);
          WriteText(target / "inside", "kept");
          break;
        case Setup::kFifo:
          ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
          break;
        case Setup::kLinkToFifo:
          ASSERT_EQ(::mkfifo((fs::path(scratch.Path()) / "pipe").c_str(), 0644), 0);
          fs::create_symlink(fs::path(scratch.Path()) / "pipe", target);
          break;
        case Setup::kDevice:
          if (::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            std::printf("skipped: cannot make a device node (%s)\n", std::strerror(errno));
            continue;
          }
          break;
        case Setup::kMissingFolder:
          target = box / "missing" / "out.png";
          break;
        case Setup::kFullDisk:
          disk = std::make_unique<korvane_test::FullDisk>(box);
          if (!disk->Mounted()) {
            std::printf("skipped the full disk: %s\n", disk->Reason().c_str());
            continue;
          }
          break;
      }
      const auto before = Snapshot(box);

      const RunResult run = writer.run(target);
      ASSERT_FALSE(run.timedOut);
      EXPECT_EQ(ReadText(victim), "someone else's file");
      const bool writes =
          c.reason == nullptr || (c.setup == Setup::kMissingFolder && writer.makesFolder);
      auto after = Snapshot(box);
      if (writes) {
        if (writer.endSignal != 0) {
          EXPECT_EQ(run.signal, writer.endSignal) << run.stderrText;
        } else {
          EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        }
        struct stat info {};
        ASSERT_EQ(::lstat(target.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // Nothing but the target (and the folder made for it) is new or changed.
        for (fs::path at = target.lexically_relative(box); !at.empty(); at = at.parent_path()) {
          after.erase(at.string());
        }
        auto expected = before;
        expected.erase(target.lexically_relative(box).string());
        EXPECT_EQ(after, expected);
      } else {
        EXPECT_EQ(run.exitStatus, writer.failStatus);
        EXPECT_NE(run.stderrText.find(c.reason), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find(target.string()), std::string::npos) << run.stderrText;
        EXPECT_EQ(after, before) << "a refused write changes nothing, and leaves no temporary file";
      }
    }
  }
}

}  // namespace
