// SPDX-License-Identifier: MIT
// Two hours and more of virtual play in one run: taps from a seeded generator on every screen,
// in every mode and at every computer level, with the focus lost and regained every few
// minutes. The program must come through it with no sanitizer report, and hold no more heap at
// the end than it held after its first match, but for the sound clones it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "package/package.h"
#include "support/run_korvane.h"

namespace {

using korvane_test::RunOptions;
using korvane_test::RunResult;
using korvane_test::Sandbox;
using korvane_test::StateLine;

constexpr uint64_t kTwoHoursMs = 2ull * 60 * 60 * 1000;
// Room for the save-unders of pictures first drawn after the first match (a score digit of 3).
constexpr int64_t kFirstDrawSlack = 16 * 1024;

struct Point {
  int x, y;
};

// The selection screen's items: thumbnails, both theme rows, the four modes and Start.
const Point kSelectionItems[] = {
    {85, 76},  {145, 76},  {205, 76},  {85, 136}, {145, 136}, {205, 136},
    {85, 196}, {145, 196}, {205, 196}, {23, 240}, {83, 240},  {143, 240},
    {203, 240}};
const Point kStart = {120, 285};
const Point kBack = {23, 16};

// Writes the script while keeping count of the virtual time it covers.
class ScriptWriter {
 public:
  void Wait(uint32_t ms) {
    text_ += "wait " + std::to_string(ms) + "\n";
    elapsed_ += ms;
  }
  void Tap(Point p) {
    text_ += "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    elapsed_ += 50;
  }
  void Line(const std::string& line) { text_ += line + "\n"; }
  uint64_t Elapsed() const { return elapsed_; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  uint64_t elapsed_ = 0;
};

// A point at which the heap can be compared: a match started with the first background and
// themes at Easy, left alone while the game tune plays once whole (on the game screen, which is
// cheaper to draw than the selection screen), then back on the selection screen with all sound
// stopped. Only checkpoints print with the focus lost.
void Checkpoint(ScriptWriter& script) {
  script.Wait(3000);
  script.Tap(kBack);
  script.Wait(1000);
  for (const Point& p : {kSelectionItems[0], kSelectionItems[3], kSelectionItems[6],
                         kSelectionItems[10], kStart}) {
    script.Tap(p);
    script.Wait(1000);
  }
  script.Line("focus-lost");
  script.Wait(500);
  script.Line("focus-gained");
  script.Wait(90000);
  script.Tap(kBack);
  script.Wait(1000);
  script.Line("focus-lost");
  script.Wait(100);
  script.Line("state");
  script.Wait(500);
  script.Line("focus-gained");
}

// The play: mostly board taps, so that matches run to their end, with the selection items,
// Start, the back button, taps anywhere but the close corner, and drags in between.
std::string SoakScript(uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  auto anywhere = [&]() {
    for (;;) {
      const Point p{below(240), below(320)};
      if (p.x < 218 || p.y > 21) return p;  // not on the close button
    }
  };

  ScriptWriter script;
  script.Wait(12000);  // the logos and the intro tune
  script.Line("state");
  uint64_t nextFocusLoss = 60000;
  uint64_t nextCheckpoint = 300000;
  int sinceState = 0;
  while (script.Elapsed() < kTwoHoursMs + 60000) {
    const int roll = below(100);
    if (roll < 55) {
      script.Tap({40 + 80 * below(3), 80 + 80 * below(3)});
    } else if (roll < 72) {
      script.Tap(kSelectionItems[below(13)]);
    } else if (roll < 85) {
      script.Tap(kStart);
    } else if (roll < 87) {
      script.Tap(kBack);
    } else if (roll < 95) {
      script.Tap(anywhere());
    } else {
      const Point from = anywhere(), to = anywhere();
      script.Line("down " + std::to_string(from.x) + " " + std::to_string(from.y));
      for (int step = 1; step <= 4; ++step) {
        script.Wait(30);
        script.Line("move " + std::to_string(from.x + (to.x - from.x) * step / 4) + " " +
                    std::to_string(from.y + (to.y - from.y) * step / 4));
      }
      script.Line("up " + std::to_string(to.x) + " " + std::to_string(to.y));
    }
    script.Wait(200 + below(2300));
    if (script.Elapsed() >= nextFocusLoss) {
      script.Line("focus-lost");
      script.Wait(500 + below(20000));
      script.Line("focus-gained");
      nextFocusLoss = script.Elapsed() + 120000 + below(180000);
      sinceState = 99;
    }
    if (script.Elapsed() >= nextCheckpoint) {
      Checkpoint(script);
      nextCheckpoint = script.Elapsed() + 600000;
      sinceState = 0;
    }
    if (++sinceState >= 8) {
      script.Line("state");
      sinceState = 0;
    }
  }
  Checkpoint(script);
  return script.Text();
}

// What one sound clone can hold at most: a copy of its clip and one note of at most eight
// beats at 150 a minute, at the 22050 bytes a second of every clip, and its own record.
uint64_t LargestClone(const std::string& packagePath) {
  Package package;
  OpenPackageAt(&package, packagePath);
  uint32_t largestClip = 0;
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    const std::string name = package.entryNames[i].get();
    if (name.size() > 4 && (name.ends_with(".WAV") || name.ends_with(".wav"))) {
      largestClip = std::max(largestClip, package.entryLength[i]);
    }
  }
  ClosePackage(&package);
  return largestClip + 8 * (22050 * 60 / 150) + 1024;
}

TEST(Soak, TwoHoursOfPlayEndWithTheHeapOfTheFirstMatch) {
  const std::string packagePath = std::string(KORVANE_BUILD_DIR) + "/Data.pkg";
  ASSERT_TRUE(std::filesystem::exists(packagePath));
  Sandbox box;
  // A script cannot see the board, so it cannot beat the computer at Medium: Hard is stored as
  // unlocked beforehand, and every mode and column can be chosen from the start.
  const std::string levelFile = box.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane/CurrentLevel";
  std::filesystem::create_directories(std::filesystem::path(levelFile).parent_path());
  std::ofstream(levelFile) << "dword:00000003\n";

  RunOptions options;
  options.scriptOnStdin = true;
  options.timeout = std::chrono::minutes(5);
  const RunResult run = box.Run(SoakScript(20240607), {"--start-tick", "1000"}, options);
  ASSERT_FALSE(run.timedOut) << "two hours of virtual play must take less than five minutes";
  ASSERT_EQ(run.signal, 0) << run.stderrText;
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText, "") << "a sanitizer or the game reported something";
  ASSERT_GE(run.states.size(), 100u);

  const StateLine& last = run.states.back();
  EXPECT_GE(static_cast<uint64_t>(last.Int("tick")), kTwoHoursMs);
  EXPECT_EQ(last.Int("active"), 0) << "the last line is a checkpoint";
  EXPECT_EQ(last.Int("gameState"), 0);

  // What the play went through: every mode in a match and every outcome of a round.
  std::set<int64_t> modesPlayed, gameStates;
  const StateLine* afterFirstMatch = nullptr;
  bool matchPlayed = false;
  for (const StateLine& state : run.states) {
    const int64_t gameState = state.Int("gameState");
    gameStates.insert(gameState);
    if (gameState != 0) {
      modesPlayed.insert(state.Int("mode"));
      matchPlayed = true;
    } else if (matchPlayed && afterFirstMatch == nullptr && state.Int("active") == 0) {
      afterFirstMatch = &state;
    }
    EXPECT_EQ(state.Int("logosDone"), 1);
    EXPECT_EQ(state.Int("unlockedLevel"), 3);
    EXPECT_LE(state.Int("clones"), 200);
  }
  EXPECT_EQ(modesPlayed, (std::set<int64_t>{0, 1, 2, 3}));
  EXPECT_EQ(gameStates, (std::set<int64_t>{0, 1, 2, 3, 4}));

  // Sound clones are kept for good once made (up to 200), and a picture's save-under is made
  // when it is first drawn; apart from those, the heap is back where it was after the first
  // match.
  ASSERT_NE(afterFirstMatch, nullptr);
  const int64_t newClones = last.Int("clones") - afterFirstMatch->Int("clones");
  const int64_t growth = last.Int("heapInUse") - afterFirstMatch->Int("heapInUse");
  EXPECT_LE(growth, newClones * static_cast<int64_t>(LargestClone(packagePath)) + kFirstDrawSlack)
      << "from tick " << afterFirstMatch->Int("tick") << " to " << last.Int("tick") << ", "
      << newClones << " new clones";
}

}  // namespace
