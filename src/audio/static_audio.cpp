// SPDX-License-Identifier: MIT
#include "audio/static_audio.h"

namespace audio {

// Starts every sound and tune as an empty optional, so none is constructed until
// ConstructStaticAudio runs and each is gone after DestroyStaticAudio.
std::optional<Sound> BananaSound;
std::optional<Sound> CheerSound;
std::optional<Tune> GameTune;
std::optional<Tune> IntroTune;

void ConstructStaticAudio() {
  BananaSound.emplace();
  CheerSound.emplace();
  GameTune.emplace();
  IntroTune.emplace();
}

void DestroyStaticAudio() {
  IntroTune.reset();
  GameTune.reset();
  CheerSound.reset();
  BananaSound.reset();
}

}  // namespace audio
