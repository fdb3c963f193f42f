// SPDX-License-Identifier: MIT
// Keys and releases off the picture act as the pen would: a key pressed while the pen holds a
// button, or a pen dragged off the picture and lifted there, leaves that button in its normal
// look and clicks nothing. Each gesture is played beside the same gesture made on an empty
// spot of the picture, and both runs must draw and end alike.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_korvane.h"

namespace {

using korvane_test::RunResult;
using korvane_test::Sandbox;

constexpr const char* kSelection = "wait 12000\n";  // past the logos and the first guard
constexpr const char* kGame = "wait 12000\nkey enter\nwait 600\n";
// Points on no button, where holding or lifting the pen does nothing.
constexpr const char* kEmptySelection = "5 300";
constexpr const char* kEmptyGame = "120 300";

std::string EmptySpot(const char* screen) {
  return std::string(screen) == kSelection ? kEmptySelection : kEmptyGame;
}

struct Gesture {
  const char* what;
  const char* screen;
  std::string played;
  std::string onEmptySpot;  // the same gesture where no button is
  const char* after;        // shows the screen with the button again and uses the pen there
};

void PrintTo(const Gesture& gesture, std::ostream* out) { *out << gesture.what; }

// The pen held on a point while the key acts, then lifted where it was.
std::string Held(const std::string& point, const char* key) {
  return "down " + point + "\nmove " + point + "\nwait 100\nkey " + key + "\nwait 100\nup " +
         point + "\nwait 100\n";
}

Gesture KeyWhileHeld(const char* what, const char* screen, const std::string& button,
                     const char* key, const char* after) {
  return {what, screen, Held(button, key), Held(EmptySpot(screen), key), after};
}

// Pressed at from, dragged to to and lifted there.
std::string Drag(const std::string& from, const std::string& to) {
  return "down " + from + "\nmove " + from + "\nmove " + to + "\nwait 100\nup " + to +
         "\nwait 100\n";
}

Gesture OffThePicture(const char* what, const char* screen, const std::string& from,
                      const std::string& to) {
  return {what, screen, Drag(from, to), Drag(from, EmptySpot(screen)), ""};
}

// Back to the selection screen, or on to the game screen, and the pen down on the board and up
// on the back button without a move, which presses nothing.
constexpr const char* kBackToSelection = "key escape\nwait 600\n";
constexpr const char* kOnToGame = "key enter\nwait 600\ndown 120 160\nup 20 15\nwait 100\n";

std::vector<Gesture> Gestures() {
  return {
      // Keys with the pen on each kind of button.
      KeyWhileHeld("EnterOnAModeButton", kSelection, "28 240", "enter", kBackToSelection),
      KeyWhileHeld("SpaceOnAScene", kSelection, "80 70", "space", kBackToSelection),
      KeyWhileHeld("EnterOnStart", kSelection, "120 285", "kp-enter", kBackToSelection),
      KeyWhileHeld("EnterOnTheCloseButton", kSelection, "230 10", "enter", kBackToSelection),
      KeyWhileHeld("EscapeOnTheBackButton", kGame, "20 15", "escape", kOnToGame),
      KeyWhileHeld("EscapeOnTheCloseButton", kGame, "230 10", "escape", kOnToGame),
      KeyWhileHeld("ADigitOnTheBackButton", kGame, "20 15", "5", ""),
      KeyWhileHeld("ADigitOnTheCloseButton", kGame, "230 10", "kp1", ""),
      // Releases in each bar, one pixel beyond the frame's edge.
      OffThePicture("RightBarBesideTheCloseButton", kSelection, "180 150", "240 10"),
      OffThePicture("TopBarAboveTheCloseButton", kSelection, "180 150", "230 -1"),
      OffThePicture("LeftBarBesideAModeButton", kSelection, "180 150", "-1 240"),
      OffThePicture("BottomBarBelowStart", kSelection, "120 285", "120 320"),
      OffThePicture("TopBarFromTheBackButton", kGame, "20 15", "20 -1"),
      OffThePicture("RightBarFromTheBoard", kGame, "120 160", "240 10"),
      {"LiftedOffThePictureWithoutAMove", kSelection,
       "down 28 240\nwait 100\nup -1 240\nwait 100\n", Drag("28 240", kEmptySelection), ""},
  };
}

class HeldButtons : public ::testing::TestWithParam<Gesture> {
 protected:
  // The run's state lines without the heap, and its closing shot.
  static void Play(const std::string& gesture, std::vector<std::string>* states,
                   std::vector<uint8_t>* shot) {
    Sandbox sandbox;
    const Gesture& g = GetParam();
    const RunResult run =
        sandbox.Run(std::string(g.screen) + gesture + g.after + "shot end\nstate\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    for (korvane_test::StateLine state : run.states) {
      state.values.erase("heapInUse");
      std::string line;
      for (const auto& [key, value] : state.values) line += key + "=" + value + " ";
      states->push_back(line);
    }
    *shot = korvane_test::ReadFile(sandbox.Shot("end"));
  }
};

TEST_P(HeldButtons, LeaveTheButtonAsThePenOnAnEmptySpotWould) {
  std::vector<std::string> played, reference;
  std::vector<uint8_t> playedShot, referenceShot;
  Play(GetParam().played, &played, &playedShot);
  Play(GetParam().onEmptySpot, &reference, &referenceShot);
  ASSERT_FALSE(reference.empty());
  ASSERT_FALSE(referenceShot.empty());
  EXPECT_EQ(played, reference) << "nothing was clicked, and the game did not close";
  EXPECT_TRUE(playedShot == referenceShot) << "every button drawn in its normal look";
}

INSTANTIATE_TEST_SUITE_P(Gestures, HeldButtons, ::testing::ValuesIn(Gestures()),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
