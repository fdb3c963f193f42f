// SPDX-License-Identifier: MIT
#pragma once
// Tunes of sampled notes: nine Sounds (eight notes and a rest) and a note list, fed to the
// wave-output channel a note at a time.
#include <array>
#include <cstdint>
#include <memory>

#include "audio/sound.h"

namespace audio {

struct Note {
  uint16_t slot;
  uint16_t value;
};

struct Tune {
  Tune() = default;
  ~Tune();  // destroys its Sounds, last slot first, then its notes
  Tune(const Tune&) = delete;
  Tune& operator=(const Tune&) = delete;

  uint8_t interrupted = 0;
  std::unique_ptr<Sound[]> sounds;
  Package* package = nullptr;
  uint16_t soundCount = 0;
  uint16_t queuedIndex = 0;
  uint16_t playedIndex = 0;
  std::unique_ptr<Note[]> notes;
  uint32_t noteCount = 0;
  uint32_t priority = 0;
  int32_t passes = 0;
  int32_t queuedPass = 0;
  int32_t playedPass = 0;
};

// nullptr: the embedded clip, the rest.
extern const std::array<const char*, 9> NoteSounds;
extern const std::array<Note, 14> IntroTuneNotes;
extern const std::array<Note, 58> GameTuneNotes;

[[nodiscard]] uint32_t LoadTune(Tune* tune, Package* package, const char* const* names,
                                uint16_t soundCount, const Note* notes, uint32_t noteCount,
                                uint32_t priority, int32_t passes);
[[nodiscard]] uint32_t StartTune(Tune* tune);
Sound* NextQueuedNote(Tune* tune);
uint16_t QueuedNoteValue(Tune* tune);
void AdvancePlayedNote(Tune* tune);
void MarkTuneInterrupted(Tune* tune);
bool TuneFinished(const Tune* tune);

}  // namespace audio
