// SPDX-License-Identifier: MIT
#pragma once
// The game screen: the board lines, the animated marks with the computer's fade-in and the
// win dimming, and under the board each side's swaying indicator and score digit.
#include <array>
#include <cstdint>

#include "game/board.h"

namespace screens {

struct MarkPosition {
  uint16_t x;
  uint16_t y;
};
// Each 50 x 50 mark sits 15 pixels in from the corner of its 80 x 80 cell.
// clang-format off
constexpr std::array<MarkPosition, 9> MarkPositions = {{
    {15, 55},  {95, 55},  {175, 55},
    {15, 135}, {95, 135}, {175, 135},
    {15, 215}, {95, 215}, {175, 215},
}};
// clang-format on

constexpr int32_t kIndicatorOneX = 45;
constexpr int32_t kIndicatorTwoX = 130;
constexpr int32_t kIndicatorY = 290;
constexpr int32_t kScoreOneX = 75;
constexpr int32_t kScoreTwoX = 160;
constexpr int32_t kScoreY = 290;

// Offsets of the indicators from their bases; the two steps are shared by both indicators and
// never reset, so a new sway goes on in the direction the last one had.
struct WiggleState {
  int8_t wiggleXOne = 0;
  int8_t wiggleYOne = 0;
  int8_t wiggleXTwo = 0;
  int8_t wiggleYTwo = 0;
  int8_t wiggleStepX = 0;
  int8_t wiggleStepY = 0;
};

extern WiggleState wiggleState;

// One step of an offset that swings between -6 and +6.
void StepWiggle(int8_t& offset, int8_t& step);

// Sets up the screen for a match: lines, back button, the board's own mark sprites for the
// chosen themes, the indicators; then the game is playing. Presents nothing.
void EnterGameScreen();
// Scores and indicators, redrawn by every frame step on the game screen.
void DrawUpperLayer();
// Draws every mark of the board with its fade.
void DrawBoardPass();
// Takes the lines, indicators, back button and score digits off the screen.
void LeaveGameScreen();
// Erases the cell's sprite of this mark (1 or 2), if it exists.
void EraseBoardMark(int cell, uint32_t mark);
// Erases the digit now shown for this mark's score, if it exists.
void EraseScoreDigit(uint32_t mark, uint16_t score);
// The indicators back at rest, as every new round has them.
void RestIndicators();

// Hands the rules the calls above, which they make as they change the match (game/screen_calls.h).
void InstallScreenCalls();

}  // namespace screens
