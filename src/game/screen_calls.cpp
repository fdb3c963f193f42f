// SPDX-License-Identifier: MIT
#include "game/screen_calls.h"

namespace game {
namespace {

void Nothing() {}
void NoMark(int, uint32_t) {}
void NoScore(uint32_t, uint16_t) {}

}  // namespace

// Listed in member order; each pointer has a function, so the rules call without testing for null.
ScreenCalls NoScreenCalls() { return {Nothing, NoMark, Nothing, NoScore}; }

ScreenCalls screenCalls = NoScreenCalls();

}  // namespace game
