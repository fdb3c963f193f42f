// SPDX-License-Identifier: MIT
// The two tunes of the game and the note clips they are played with.
#include "audio/tune.h"

namespace audio {

const std::array<const char*, 9> NoteSounds = {
    "C2.WAV", "D2.WAV", "E2.WAV", "F2.WAV", "G2.WAV", "A2.WAV", "B2.WAV", "C3.WAV",
    nullptr,  // the embedded clip: the rest
};

// 11 beats.
const std::array<Note, 14> IntroTuneNotes = {{
    {0, 8}, {1, 8}, {2, 4}, {8, 8}, {3, 8}, {8, 12}, {3, 8}, {8, 8}, {3, 8}, {8, 4},
    {3, 8}, {2, 8}, {0, 4}, {8, 2},
}};

// 41 1/4 beats; notes 18-30 are the intro's first thirteen.
const std::array<Note, 58> GameTuneNotes = {{
    {7, 8}, {6, 8}, {5, 4}, {2, 4}, {4, 12}, {2, 8}, {4, 8}, {5, 8}, {8, 8}, {5, 12},
    {7, 8}, {6, 8}, {5, 4}, {2, 4}, {4, 8}, {5, 8}, {8, 8}, {5, 10}, {0, 8}, {1, 8},
    {2, 4}, {8, 8}, {3, 8}, {8, 12}, {3, 8}, {8, 8}, {3, 8}, {8, 4}, {3, 8}, {2, 8},
    {0, 4}, {2, 4}, {8, 8}, {3, 8}, {8, 12}, {3, 8}, {8, 64}, {3, 8}, {8, 8}, {3, 8},
    {8, 64}, {3, 8}, {2, 8}, {0, 4}, {2, 4}, {8, 8}, {3, 8}, {8, 12}, {3, 8}, {8, 64},
    {3, 8}, {8, 8}, {3, 8}, {8, 64}, {3, 8}, {2, 8}, {0, 4}, {8, 2},
}};

}  // namespace audio
