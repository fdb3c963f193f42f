// SPDX-License-Identifier: MIT
#pragma once
// Every record of the game as at program start, with the frame and its change map cleared, so
// that a test or a benchmark can start the game afresh in the same process.
namespace app {

void ResetGameRecords();

}  // namespace app
