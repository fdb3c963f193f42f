// SPDX-License-Identifier: MIT
// The real program's life: the logos, focus loss in mid-round, the close button, and the
// messages for a missing or incomplete data package.
#include <gtest/gtest.h>

#include <cstring>

#include "e2e/game_script.h"
#include "package/package.h"
#include "support/game_package.h"

namespace game_e2e {
namespace {

// Plays short scripts against the built program and judges each run by its exit status, its
// standard error and the state lines it gives back. States arrive in script order, so a test picks
// one by the position of the "state" command that asked for it. A program that ends early leaves
// the later commands without a state, which is how a close or a failed start shows. The picture
// test reads this package into memory and runs the program on copies that lack one entry.
const std::string kRealData = KORVANE_BUILD_DIR "/Data.pkg";

TEST(GameShell, TheLogosEndAndTheSelectionScreenComes) {
  // The three states fall after 0, 1000 and 12000 ms of scripted waiting: two during the fade, one
  // once it is over.
  const korvane_test::RunResult run = korvane_test::RunKorvane(
      "state\nwait 1000\nstate\nwait 11000\nstate\n", {"--data", kRealData});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  // Must be an ASSERT, since the lines below index the vector and a shorter one would be read out
  // of bounds.
  ASSERT_EQ(run.states.size(), 3u);
  EXPECT_EQ(run.states[0].Int("logosDone"), 0);
  EXPECT_EQ(run.states[0].Int("currentTimerId"), 102) << "the fade";
  EXPECT_EQ(run.states[1].Int("currentTimerId"), 102);
  EXPECT_EQ(run.states[2].Int("logosDone"), 1);
  EXPECT_EQ(run.states[2].Int("running"), 1);
  EXPECT_EQ(run.states[2].Int("currentTimerId"), 101) << "the frame timer";
  EXPECT_EQ(run.states[2].Int("gameState"), 0);
  EXPECT_EQ(run.stderrText, "");
}

TEST(GameShell, AFocusLossInMidRoundPausesItAndTheRoundGoesOnAfterwards) {
  GameScript script;
  script.PastTheLogos();
  script.Tap(23, 240);   // two players
  script.Tap(120, 285);  // Start
  script.Wait(600);
  script.Tap(40, 80);
  script.Wait(150);
  script.Line("focus-lost");
  script.Wait(100);
  script.Tap(200, 240);  // the display is suspended and the frame timer stopped: nothing moves
  script.Wait(2000);
  script.Line("state");
  script.Line("focus-gained");
  script.Wait(150);
  script.Line("state");
  script.Tap(200, 240);
  script.Wait(150);
  script.Line("state");
  const korvane_test::RunResult run =
      korvane_test::RunKorvane(script.Text(), {"--data", kRealData});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  // Three states are asked for above, yet four come back: the helper calls add one ahead of them,
  // so those three are at indexes 1 to 3.
  ASSERT_EQ(run.states.size(), 4u);
  EXPECT_EQ(run.states[1].Int("active"), 0);
  // One character per cell: the tap at 40,80 put a 1 in the first, and the tap at 200,240 has not
  // yet put a 2 in the last.
  EXPECT_EQ(run.states[1].Text("board"), "100000000");
  EXPECT_EQ(run.states[1].Int("markOneToMove"), 0);
  // The tap made while away was recorded, and the first frame step back places it.
  EXPECT_EQ(run.states[2].Int("active"), 1);
  EXPECT_EQ(run.states[2].Int("currentTimerId"), 101);
  EXPECT_EQ(run.states[2].Text("board"), "100000002");
  EXPECT_EQ(run.states[3].Text("board"), "100000002") << "an occupied cell";
  // Still mark one's turn, so the tap on the taken cell did not use up a move.
  EXPECT_EQ(run.states[3].Int("markOneToMove"), 1);
}

TEST(GameShell, TheCloseButtonEndsTheProgramAndTheRestOfTheScript) {
  // The outer two points reach x 218 and 239 and y 4 and 21.
  for (const char* point : {"230 10", "239 21", "218 4"}) {
    SCOPED_TRACE(point);
    const korvane_test::RunResult run = korvane_test::RunKorvane(
        std::string("wait 12000\nstate\ntap ") + point + "\nstate\n", {"--data", kRealData});
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.states.size(), 1u) << "nothing after the close runs";
  }
  // One pixel left of the smallest x above. The only "state" follows the tap, so getting one back
  // shows the program still running.
  const korvane_test::RunResult missed =
      korvane_test::RunKorvane("wait 12000\ntap 217 10\nstate\n", {"--data", kRealData});
  EXPECT_EQ(missed.states.size(), 1u) << "left of the close button";
}

TEST(GameShell, WithoutADataFileTheProgramSaysSoAndEnds) {
  const korvane_test::RunResult run =
      korvane_test::RunKorvane("wait 1000\nstate\n", {"--data", "/nonexistent/Data.pkg"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.stderrText,
            "korvane: /nonexistent/Data.pkg: no such file\n"
            "File I/O Error: Unable to find the data file.  Please re-install Korvane.\n");
  EXPECT_TRUE(run.states.empty());
}

// The real package's entries, read back through the game's own reader.
std::vector<pkg::PackageEntry> RealEntries() {
  Package package;
  OpenPackageAt(&package, kRealData);
  std::vector<pkg::PackageEntry> entries;
  // Entries are numbered from 1 to entryCount inclusive, and ReadEntry takes the same number as
  // the name and length arrays.
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    pkg::PackageEntry entry;
    entry.name.assign(package.entryNames[i].get(), package.entryNameLength[i]);
    // The buffer needs its full size before ReadEntry fills it through the raw pointer.
    entry.bytes.resize(package.entryLength[i]);
    ReadEntry(&package, entry.bytes.data(), 1, package.entryLength[i], static_cast<uint32_t>(i));
    entries.push_back(std::move(entry));
  }
  ClosePackage(&package);
  return entries;
}

TEST(GameShell, APackageWithoutOneOfItsPicturesEndsWithTheGraphicsMessage) {
  std::vector<pkg::PackageEntry> entries = RealEntries();
  // Makes sure the real package was read in, so that each copy below differs from a full one by a
  // single picture.
  ASSERT_GT(entries.size(), 60u);
  for (const char* missing : {"Start.png", "Words_Alpha.png"}) {
    SCOPED_TRACE(missing);
    // A fresh folder for each picture, declared here so that it outlives the run that reads the
    // package from it.
    korvane_test::TempFolder folder;
    const std::string path = folder.Path() + "/Data.pkg";
    korvane_test::WritePackage(path, korvane_test::Without(entries, missing));
    const korvane_test::RunResult run =
        korvane_test::RunKorvane("wait 12000\nstate\n", {"--data", path});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.stderrText,
              "korvane: " + path + ": entry \"" + missing +
                  "\" is missing\n"
                  "Unable to load graphics: Unable to load graphics required to play Korvane.  "
                  "Please make sure you have at least 4MB of free Program memory.\n");
    EXPECT_TRUE(run.states.empty()) << "the program closed itself before the script's state";
  }
}

}  // namespace
}  // namespace game_e2e
