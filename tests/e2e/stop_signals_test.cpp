// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP to a headless run: it ends with the signal's status and leaves no
// hidden temporary file of an output behind. (The window's side runs under Xvfb, in
// scripts/check-stop-signals.)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(StopSignals, AHeadlessRunEndsWithTheSignalAndLeavesNoTemporaryFile) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    korvane_test::TempFolder folder;
    const fs::path at = folder.Path();
    const fs::path fifo = at / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // The run opens its trace, then waits for its script on standard input, a FIFO held open
    // here: the signal comes while the trace is a hidden temporary file.
    bool pending = false;
    korvane_test::RunOptions options;
    options.timeout = std::chrono::seconds(30);
    options.stdinFile = fifo.string();
    options.started = [&](int pid) {
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!pending && std::chrono::steady_clock::now() < deadline) {
        for (const std::string& name : Names(at)) pending |= name.rfind(".trace.json.", 0) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ::kill(pid, signal);
      if (writer >= 0) ::close(writer);
    };
    const auto run = korvane_test::RunProgram(
        {"--headless", "--settings", (at / "settings").string(), "--script", "-", "--trace",
         (at / "trace.json").string()},
        options);
    EXPECT_TRUE(pending) << "the trace was pending when the signal came";
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, signal) << run.stderrText;
    EXPECT_EQ(run.stderrText, "");
    // No trace, and nothing hidden: the folder holds what it held.
    std::set<std::string> left = Names(at);
    left.erase("settings");
    EXPECT_EQ(left, std::set<std::string>{"script.fifo"});
  }
}

}  // namespace
