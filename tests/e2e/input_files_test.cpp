// SPDX-License-Identifier: MIT
// What the game reads from outside never aborts it: a script that is a folder, endless, huge
// or unreadable is refused with its path and exit status 2; a line with a NUL byte is named;
// a word in a message is cut and escaped; a FIFO given as the package does not block.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/run_korvane.h"

namespace {

namespace fs = std::filesystem;
using korvane_test::WriteText;
using korvane_test::RunOptions;
using korvane_test::RunResult;
using korvane_test::Sandbox;

RunOptions Within30s() {
  RunOptions options;
  options.timeout = std::chrono::seconds(30);
  return options;
}

RunResult RunScriptAt(Sandbox& sandbox, const std::string& script) {
  return korvane_test::RunProgram({"--headless", "--settings", sandbox.SettingsDir(), "--shots",
                                   sandbox.ShotsDir(), "--script", script},
                                  Within30s());
}

struct ScriptCase {
  const char* name;
  std::string path;     // relative to the sandbox, or absolute
  std::string message;  // the whole of standard error, with ROOT for the sandbox
};

TEST(ScriptFiles, AScriptThatCannotBeReadIsRefusedWithItsPath) {
  Sandbox sandbox;
  const fs::path root = sandbox.Root();
  fs::create_directory(root / "a-folder");
  // Larger than a script may be, and refused from its size before it is read.
  WriteText(root / "huge.txt", "");
  fs::resize_file(root / "huge.txt", 5 * 1024 * 1024);
  const ScriptCase cases[] = {
      {"a folder", "a-folder", "korvane: cannot read ROOT/a-folder: it is a folder\n"},
      {"an endless device", "/dev/zero",
       "korvane: cannot read /dev/zero: it is larger than 4 MiB\n"},
      {"a file too large", "huge.txt",
       "korvane: cannot read ROOT/huge.txt: it is larger than 4 MiB\n"},
      {"a read error", "/proc/self/mem",
       "korvane: cannot read /proc/self/mem: Input/output error\n"},
      {"nothing there", "absent.txt",
       "korvane: cannot read ROOT/absent.txt: No such file or directory\n"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.path[0] == '/' ? c.path : (root / c.path).string();
    const RunResult run = RunScriptAt(sandbox, path);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 2);
    std::string message = c.message;
    if (const size_t at = message.find("ROOT"); at != std::string::npos) {
      message.replace(at, 4, root.string());
    }
    EXPECT_EQ(run.stderrText, message);
    EXPECT_LT(run.peakMemoryKb, 64 * 1024) << "read with a bound";
  }
}

TEST(ScriptFiles, AScriptFromAFifoIsReadOnceItsWriterIsDone) {
  Sandbox sandbox;
  const fs::path fifo = fs::path(sandbox.Root()) / "script.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Writes once the game has opened the FIFO, and gives up after a while, so that a game that
  // never reads cannot hang the test.
  std::thread writer([&fifo] {
    for (int tries = 0; tries < 1000; ++tries) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        const std::string script = "wait 100\nstate\n";
        EXPECT_EQ(::write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
        ::close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  const RunResult run = RunScriptAt(sandbox, fifo.string());
  writer.join();
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.states.size(), 1u);
}

TEST(ScriptFiles, LinesTheGameCannotReadAreNamedShortAndEscaped) {
  // Within the size a script may have, and still far too long to echo.
  const std::string longWord(3'000'000, 'w');
  const struct {
    const char* name;
    std::string script;
    std::string message;
  } cases[] = {
      {"a NUL byte in a shot's name", std::string("wait 10\nshot a\0b\n", 17),
       "script:2: the line holds a NUL byte\n"},
      {"a NUL byte in a comment", std::string("# a\0b\nstate\n", 12),
       "script:1: the line holds a NUL byte\n"},
      {"a huge word", "state\n" + longWord + "\n",
       "script:2: unknown command '" + std::string(40, 'w') + "...'\n"},
      {"a terminal's escape sequence", "wait \x1b[2J\n",
       "script:1: '\\x1B[2J' is not a number of ms\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox sandbox;
    const RunResult run = sandbox.Run(c.script);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.stderrText, c.message);
    EXPECT_TRUE(run.states.empty()) << "a script that cannot be read is not run at all";
    EXPECT_TRUE(fs::is_empty(sandbox.ShotsDir()));
  }
}

TEST(DataFiles, AFifoGivenAsThePackageIsRefusedWithoutBlocking) {
  Sandbox sandbox;
  const fs::path fifo = fs::path(sandbox.Root()) / "Data.pkg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const RunResult run = sandbox.Run("wait 3000\nstate\n", {"--data", fifo.string()}, Within30s());
  ASSERT_FALSE(run.timedOut) << "opening the FIFO blocked";
  EXPECT_NE(run.stderrText.find("Unable to find the data file"), std::string::npos)
      << run.stderrText;
  const RunResult list = korvane_test::RunPkg({"list", fifo.string()}, Within30s());
  ASSERT_FALSE(list.timedOut);
  EXPECT_EQ(list.exitStatus, 1);
  EXPECT_EQ(list.stderrText,
            "korvane-pkg: " + fifo.string() + ": cannot open: it is a FIFO, not a regular file\n");
}

}  // namespace
