// SPDX-License-Identifier: MIT
#pragma once
// The two tunes as their scores give them, written out here rather than taken from the game,
// so that a wrong, missing or swapped note fails: (sound slot, note value) in playing order.
// Slots 0-7 are C2 to C3, slot 8 the rest; values are bit sets of lengths, 4 being one beat.
#include <array>

#include "audio/tune.h"

namespace audio_test {

inline constexpr std::array<audio::Note, 14> kIntroScore = {{
    {0, 8}, {1, 8}, {2, 4}, {8, 8}, {3, 8}, {8, 12}, {3, 8},
    {8, 8}, {3, 8}, {8, 4}, {3, 8}, {2, 8}, {0, 4}, {8, 2},
}};

inline constexpr std::array<audio::Note, 58> kGameScore = {{
    {7, 8}, {6, 8},  {5, 4}, {2, 4},  {4, 12}, {2, 8}, {4, 8}, {5, 8},  {8, 8}, {5, 12},
    {7, 8}, {6, 8},  {5, 4}, {2, 4},  {4, 8},  {5, 8}, {8, 8}, {5, 10}, {0, 8}, {1, 8},
    {2, 4}, {8, 8},  {3, 8}, {8, 12}, {3, 8},  {8, 8}, {3, 8}, {8, 4},  {3, 8}, {2, 8},
    {0, 4}, {2, 4},  {8, 8}, {3, 8},  {8, 12}, {3, 8}, {8, 64}, {3, 8}, {8, 8}, {3, 8},
    {8, 64}, {3, 8}, {2, 8}, {0, 4},  {2, 4},  {8, 8}, {3, 8}, {8, 12}, {3, 8}, {8, 64},
    {3, 8}, {8, 8},  {3, 8}, {8, 64}, {3, 8},  {2, 8}, {0, 4}, {8, 2},
}};

}  // namespace audio_test
