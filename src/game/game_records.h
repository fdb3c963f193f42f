// SPDX-License-Identifier: MIT
#pragma once
// Every record of the game and its screens as at program start (the match, the scene, the
// selection, the pointer, the logos, the wiggle, the sound output, the kept display facts),
// with the frame and its change map cleared, so that a test or a benchmark can start the game
// afresh in the same process. The shell adds its own record to this list.
namespace game {

void ResetGameRecords();

}  // namespace game
