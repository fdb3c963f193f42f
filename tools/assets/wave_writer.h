// SPDX-License-Identifier: MIT
#pragma once
// Sounds in the game's clip format: PCM, 1 channel, 11025 samples a second, 16 bits, in a
// canonical WAV file (a 16-byte "fmt " chunk, then "data").
#include <cstdint>
#include <vector>

namespace art {

constexpr int kSampleRate = 11025;

// Samples in [-1, 1] rounded to 16 bits; anything outside is clipped.
std::vector<int16_t> Quantise(const std::vector<double>& samples);
std::vector<uint8_t> EncodeWave(const std::vector<int16_t>& samples);

}  // namespace art
