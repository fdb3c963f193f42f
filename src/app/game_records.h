// SPDX-License-Identifier: MIT
#pragma once
// Every record of the program as at its start (the match, the scene, the selection, the
// pointer, the logos, the wiggle, the sound output, the kept display facts, the shell's own),
// with the frame and its change map cleared, so that a test or a benchmark can start the game
// afresh in the same process. The one list of them: a new record is added here.
namespace app {

void ResetGameRecords();

}  // namespace app
