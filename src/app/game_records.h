// SPDX-License-Identifier: MIT
#pragma once
// Every record of the game as at program start (game::ResetGameRecords) and the shell's own,
// so that a test or a benchmark can start the whole program afresh in the same process.
namespace app {

void ResetGameRecords();

}  // namespace app
