// SPDX-License-Identifier: MIT
// The windowed program on SDL's dummy video driver: one copy per user, and a clean end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "support/run_korvane.h"

namespace {

// Running and not yet a zombie waiting to be reaped.
bool StillRuns(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  stat >> pidField >> name >> state;
  return stat.good() && state != "Z" && state != "X";
}

using korvane_test::RunOptions;
using korvane_test::RunProgram;
using korvane_test::RunResult;
using korvane_test::Sandbox;

// The window's options, with a runtime folder of its own for the lock.
RunOptions WindowRun(const std::string& runtime, int seconds,
                     std::map<std::string, std::string> environment) {
  EXPECT_EQ(mkdir(runtime.c_str(), 0700), 0);
  RunOptions options;
  options.timeout = std::chrono::seconds(seconds);
  options.environment = std::move(environment);
  options.environment["SDL_AUDIODRIVER"] = "dummy";
  options.environment["XDG_RUNTIME_DIR"] = runtime;
  return options;
}

TEST(RunnerWindow, ASecondCopyBringsTheFirstForwardAndExitsZero) {
  Sandbox sandbox;
  const std::string runtime = sandbox.Root() + "/run";
  const RunOptions options = WindowRun(runtime, 60, {{"SDL_VIDEODRIVER", "dummy"}});
  const std::vector<std::string> args = {"--settings", sandbox.SettingsDir()};

  std::atomic<int> firstPid = 0;
  RunOptions firstOptions = options;
  firstOptions.started = [&](int pid) { firstPid = pid; };
  RunResult first;
  std::thread firstCopy([&] { first = RunProgram(args, firstOptions); });

  // The first copy listens once it has passed the check.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(runtime + "/korvane.sock") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(std::filesystem::exists(runtime + "/korvane.sock"));
  std::this_thread::sleep_for(std::chrono::seconds(1));  // well into its start-up

  const auto started = std::chrono::steady_clock::now();
  const RunResult second = RunProgram(args, options);
  EXPECT_EQ(second.exitStatus, 0) << second.stderrText;
  EXPECT_EQ(second.stderrText, "korvane: already running; raised its window\n");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_NE(firstPid.load(), 0);
  EXPECT_TRUE(StillRuns(firstPid)) << "the first copy ended by itself: " << first.stderrText;

  // Asked to end as a desktop asks, the first copy closes its window cleanly and ends with the
  // signal's status.
  kill(firstPid, SIGTERM);
  firstCopy.join();
  EXPECT_EQ(first.signal, SIGTERM) << first.stderrText;
  EXPECT_FALSE(first.timedOut);
  EXPECT_FALSE(std::filesystem::exists(runtime + "/korvane.sock"));
}

TEST(RunnerWindow, AScaleTooLargeForTheScreenIsReducedWithALineSayingSo) {
  Sandbox sandbox;
  const std::string runtime = sandbox.Root() + "/run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  RunOptions options;
  options.timeout = std::chrono::seconds(60);
  // The dummy driver's screen is 1024 x 768: room for 2x and the window's decorations.
  options.environment = {
      {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_RUNTIME_DIR", runtime}};
  std::atomic<int> pid = 0;
  options.started = [&](int started) { pid = started; };
  RunResult run;
  std::thread game([&] {
    run = RunProgram({"--settings", sandbox.SettingsDir(), "--scale", "16"}, options);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(runtime + "/korvane.sock") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // past opening the window
  ASSERT_NE(pid.load(), 0);
  kill(pid, SIGTERM);
  game.join();
  EXPECT_EQ(run.signal, SIGTERM) << run.stderrText;
  EXPECT_EQ(run.stderrText, "korvane: --scale 16 does not fit the 1024 x 768 screen; using 2\n");
}

// With no display to be had, SDL would fall back to a driver that shows nothing: the window
// would run unseen and hold the lock against every later start.
TEST(RunnerWindow, WithoutADisplayTheProgramSaysSoAndHoldsNoLock) {
  Sandbox sandbox;
  const std::string runtime = sandbox.Root() + "/run";
  const RunOptions options = WindowRun(
      runtime, 30, {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  const RunResult run = RunProgram({"--settings", sandbox.SettingsDir()}, options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.stderrText,
            "korvane: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set? --headless runs "
            "without one)\n");
  EXPECT_FALSE(std::filesystem::exists(runtime + "/korvane.lock"));
}

}  // namespace
