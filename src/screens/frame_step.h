// SPDX-License-Identifier: MIT
#pragma once
// The frame step, every 45 ms once the game runs: the one place that orders the drawing of the
// screens and the rules of the match within a frame.
namespace screens {

// The selection screen or the game screen's upper layer, the board pass, the changed pixels
// presented, then the rules with the board's masks as they stood before the step changed it.
void FrameStep();

}  // namespace screens
