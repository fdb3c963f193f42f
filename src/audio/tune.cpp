// SPDX-License-Identifier: MIT
// Tunes: loading their Sounds, starting and resuming them, and the two positions they keep,
// how far the notes are queued and how far they have played.
#include "audio/tune.h"

#include <algorithm>

#include "audio/audio_out.h"
#include "platform/make_or_null.h"

namespace audio {

uint32_t LoadTune(Tune* tune, Package* package, const char* const* names, uint16_t soundCount,
                  const Note* notes, uint32_t noteCount, uint32_t priority, int32_t passes) {
  tune->package = package;
  tune->soundCount = soundCount;
  tune->notes = platform::MakeOrNull<Note[]>(noteCount);
  tune->noteCount = tune->notes != nullptr ? noteCount : 0;
  if (tune->notes != nullptr) std::copy(notes, notes + noteCount, tune->notes.get());
  tune->priority = priority;
  tune->passes = passes;
  tune->sounds = platform::MakeOrNull<Sound[]>(soundCount);
  if (tune->sounds == nullptr || names == nullptr || soundCount == 0) return 1;
  for (uint16_t i = 0; i < soundCount; ++i) {
    const uint32_t result = LoadSound(&tune->sounds[i], package, names[i], priority);
    if (result != 0) return result;
  }
  return 0;
}

Sound* NextQueuedNote(Tune* tune) {
  if (tune->sounds == nullptr || tune->noteCount == 0) return nullptr;
  if (tune->queuedIndex + 1u < tune->noteCount) {
    ++tune->queuedIndex;
  } else {
    if (tune->passes >= 0 && tune->queuedPass >= tune->passes - 1) return nullptr;
    ++tune->queuedPass;
    tune->queuedIndex = 0;
  }
  return &tune->sounds[tune->notes[tune->queuedIndex].slot];
}

uint16_t QueuedNoteValue(Tune* tune) { return tune->notes[tune->queuedIndex].value; }

void AdvancePlayedNote(Tune* tune) {
  if (tune->playedIndex + 1u < tune->noteCount) {
    ++tune->playedIndex;
  } else if (!(tune->passes >= 0 && tune->playedPass >= tune->passes - 1)) {
    ++tune->playedPass;
    tune->playedIndex = 0;
  }
}

void MarkTuneInterrupted(Tune* tune) {
  if (tune->playedIndex + 1u < tune->noteCount) {
    tune->interrupted = 1;
  } else {
    // The last note was sounding: the pass counts as played.
    ++tune->playedPass;
  }
}

bool TuneFinished(const Tune* tune) {
  return tune->playedPass >= tune->passes || tune->interrupted != 0;
}

uint32_t StartTune(Tune* tune) {
  bool resumes = false;
  if (tune->interrupted) {
    tune->interrupted = 0;
    tune->queuedPass = tune->playedPass;
    tune->queuedIndex = tune->playedIndex;
    // Resume two notes past the one that was sounding when the tune was stopped.
    NextQueuedNote(tune);
    NextQueuedNote(tune);
    resumes = tune->queuedIndex < tune->noteCount &&
              (tune->queuedPass == 0 || tune->queuedPass < tune->passes - 1);
    if (resumes) {
      // The skipped notes count as played, so that the resumed pass ends on its last note and
      // the next start begins the tune afresh rather than resuming once more at its end.
      tune->playedIndex = tune->queuedIndex;
      tune->playedPass = tune->queuedPass;
    }
  }
  if (!resumes) {
    tune->queuedIndex = tune->playedIndex = 0;
    tune->queuedPass = tune->playedPass = 0;
  }
  uint32_t result = 1;
  if (tune->sounds != nullptr && tune->queuedIndex < tune->noteCount) {
    const Note& note = tune->notes[tune->queuedIndex];
    result = PlaySample(&tune->sounds[note.slot], note.value, tune);
  }
  // With nothing queued (no wave device, or a first note that never loaded) no finished buffer
  // will ever move the tune on, so it counts as played out: whoever waits for its end, like the
  // logo screens, goes on instead of waiting for ever, and the next start begins at the first
  // note, since nothing of this start was heard. Were it marked interrupted instead, every
  // silent start would move the tune two notes on.
  if (result != 0 && audioOut.queuedCount == 0) {
    tune->interrupted = 0;
    tune->playedPass = std::max(tune->playedPass, tune->passes);
  }
  return result;
}

Tune::~Tune() {
  // The array destroys its Sounds from the last slot to the first, and before the notes.
  sounds.reset();
  notes.reset();
}

}  // namespace audio
