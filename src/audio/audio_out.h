// SPDX-License-Identifier: MIT
#pragma once
// The single wave-output channel: whole-clip buffers queued by priority, clones for a Sound
// still queued, one parked request, and the hand-over of finished buffers from the audio thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/sound.h"

namespace audio {

struct Tune;

using NoteValue = uint32_t;  // bit set of note lengths; 4 = one beat at 150 beats a minute

constexpr uint32_t kMaxQueued = 10;    // buffers in the device before requests are parked
constexpr uint16_t kMaxClones = 200;
constexpr uint16_t kDoneRingSlots = 15;

// Shared by all buffers of one tune run; buffers queued before the last StopAllSound carry an
// older generation and no longer advance the tune.
struct TuneProgress {
  Tune* tune = nullptr;
  uint32_t generation = 0;
  uint32_t references = 0;
};

// Gives up one hold on a progress record, freeing it with the last: the record is shared through
// each queued header's user field, an integer the device hands back, so it counts its holders.
struct ProgressRelease {
  void operator()(TuneProgress* progress) const {
    if (--progress->references == 0) delete progress;
  }
};
// The channel's own hold on the progress of the tune it plays.
using ProgressHold = std::unique_ptr<TuneProgress, ProgressRelease>;

struct ParkedRequest {
  uint8_t present = 0;
  NoteValue value = 0;
  uint32_t priority = 0;  // the priority in force when it was parked
  Sound* sound = nullptr;
};

// An atomic that a whole record can be assigned over, so a test resets AudioOut with a fresh one.
template <typename T>
struct SharedValue : std::atomic<T> {
  constexpr SharedValue() : std::atomic<T>(T{}) {}
  constexpr SharedValue(T value) : std::atomic<T>(value) {}
  SharedValue(const SharedValue& other) : std::atomic<T>(other.load()) {}
  SharedValue& operator=(const SharedValue& other) {
    this->store(other.load());
    return *this;
  }
  using std::atomic<T>::operator=;
};

// The fields the audio thread touches are ringIndex, the doneRing slots and device; everything
// else belongs to the user-interface thread.
struct AudioOut {
  uint32_t currentPriority = 0;
  uint32_t queuedCount = 0;
  uint32_t stopGeneration = 0;
  uint32_t nestDepth = 0;
  uint16_t cloneCount = 0;
  SharedValue<uint16_t> ringIndex;  // slot written last, 0..14
  // The ringIndex that the last pass of ServiceAudio started from.
  uint16_t serviceIndex = 0;
  ParkedRequest parked;
  Package* package = nullptr;
  Tune* currentTune = nullptr;
  ProgressHold currentProgress;
  std::unique_ptr<Sound> referenceSound;
  Sound* soundList = nullptr;
  SharedValue<platform::WaveHandle> device;
  std::array<SharedValue<platform::WaveHeader*>, kDoneRingSlots> doneRing{};
};

extern AudioOut audioOut;

// Starts or queues a Sound: 0 written, parked or dropped behind a parked request; 1 not loaded,
// handed to a clone, no clone to be had or no memory; else the device's error.
[[nodiscard]] uint32_t PlaySample(Sound* sound, NoteValue value, Tune* tune);
// Every timer tick: reclaims finished buffers and queues what waits.
void ServiceAudio();
// 0, 1 when no device is open, or the device's reset error.
[[nodiscard]] uint32_t StopAllSound();
// Runs on the audio thread: records finished headers in doneRing, forgets a closed device.
void WaveOutCallback(platform::WaveHandle handle, uint32_t message, uintptr_t instance,
                     uintptr_t param1, uintptr_t param2);

// Copies of the clip that fill one beat at 150 beats a minute (0 for an empty clip).
uint32_t CopiesPerBeat(const Sound* sound);
// Copies of the clip a note of value builds, with copiesPerBeat copies to a beat.
uint32_t NoteCopies(NoteValue value, uint32_t copiesPerBeat);

}  // namespace audio
