// SPDX-License-Identifier: MIT
// The two effects that greet a won round.
#include <vector>

#include "asset_folder.h"
#include "wave_writer.h"

namespace art {

std::vector<double> BananaSamples();
std::vector<double> CheerSamples();

void SynthesiseEffects(const AssetFolder& folder) {
  folder.Bytes("BANANA.WAV", EncodeWave(Quantise(BananaSamples())));
  folder.Bytes("Small Crowd Cheer.wav", EncodeWave(Quantise(CheerSamples())));
}

}  // namespace art
