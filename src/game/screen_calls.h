// SPDX-License-Identifier: MIT
#pragma once
// What the rules ask of the screens while they change the match: the rules draw nothing, so
// each change that takes something off the frame is told to the screens just before it is
// made. The screens install their calls (screens::InstallScreenCalls); until then each does
// nothing, so the rules run on their own in a test.
#include <cstdint>

namespace game {

struct ScreenCalls {
  // A new round is starting: the indicators go back to rest.
  void (*roundStarting)();
  // This mark (1 or 2) is about to be cleared from the cell.
  void (*markClearing)(int cell, uint32_t mark);
  // The match is being left for the selection screen; the scores still stand.
  void (*matchLeaving)();
  // This mark's score is about to go up from score.
  void (*scoreChanging)(uint32_t mark, uint16_t score);
};

extern ScreenCalls screenCalls;

// The calls that draw nothing, as before the screens install theirs.
ScreenCalls NoScreenCalls();

}  // namespace game
