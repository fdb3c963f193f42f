// SPDX-License-Identifier: MIT
#pragma once
// The four static audio objects: the two effects and the two tunes. They are made before the
// window exists and destroyed after the message loop, in this order of making and the reverse,
// so that none outlives the wave device.
#include <optional>

#include "audio/sound.h"
#include "audio/tune.h"

namespace audio {

// The two effects' entries in the data package.
constexpr const char* kBananaSoundName = "BANANA.WAV";
constexpr const char* kCheerSoundName = "Small Crowd Cheer.wav";

extern std::optional<Sound> BananaSound;
extern std::optional<Sound> CheerSound;
extern std::optional<Tune> GameTune;
extern std::optional<Tune> IntroTune;
void ConstructStaticAudio();
void DestroyStaticAudio();  // IntroTune, GameTune, CheerSound, BananaSound

}  // namespace audio
