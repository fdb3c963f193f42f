#pragma once
// The single wave-output channel: whole-clip buffers queued by priority, clones for a Sound
// still queued, one parked request, and the hand-over of finished buffers from the audio thread.
#include <cstdint>

#include "audio/sound.h"

namespace audio {

struct Tune;

using NoteValue = uint32_t;  // bit set of note lengths; 4 = one beat at 150 beats a minute

// Starts or queues a Sound; 0 written, parked or dropped (see the audio notes for the rest).
uint32_t PlaySample(Sound* sound, NoteValue value, Tune* tune);
// Every timer tick: reclaims finished buffers and queues what waits.
void ServiceAudio();
uint32_t StopAllSound();
void WaveOutCallback(platform::WaveHandle handle, uint32_t message, uintptr_t instance,
                     uintptr_t param1, uintptr_t param2);

}  // namespace audio
