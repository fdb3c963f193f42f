// SPDX-License-Identifier: MIT
// The wave-output channel: priority, queueing, clones, the parked request, the hand-over of
// finished buffers from the audio thread, stopping, and the destruction of Sounds.
#include "audio/audio_out.h"

#include <algorithm>

#include <cstring>

#include "audio/tune.h"
#include "platform/make_or_null.h"

namespace audio {

constinit AudioOut audioOut;

namespace {

platform::WaveOut& Device() { return platform::GetWaveOut(); }

// A header's hold on its tune's progress, given up once the header is reported or refused.
void Release(TuneProgress* progress) { ProgressRelease{}(progress); }

TuneProgress* ProgressOf(const platform::WaveHeader& header) {
  return reinterpret_cast<TuneProgress*>(header.user);
}

// A header the device still holds, or one it has finished that ServiceAudio has not yet
// reclaimed: in both cases the Sound cannot take a new buffer without losing the old report.
bool Busy(const Sound* sound) {
  return platform::LoadFlags(&sound->header) & (platform::kWhdrInQueue | platform::kWhdrDone);
}

void FreeNoteBuffer(Sound* sound) {
  if (sound->noteBuffer != nullptr) {
    sound->noteBuffer.reset();
    sound->header.data = nullptr;
    sound->header.bufferLength = 0;
  }
}

std::unique_ptr<Sound> MakeClone(const Sound* sound) {
  auto clone = platform::MakeOrNull<Sound>();
  if (clone == nullptr) return nullptr;
  clone->clip = platform::MakeOrNull<uint8_t[]>(sound->clipBytes);
  if (clone->clip == nullptr) return nullptr;
  if (sound->clipBytes != 0) std::memcpy(clone->clip.get(), sound->clip.get(), sound->clipBytes);
  clone->clipBytes = sound->clipBytes;
  clone->priority = sound->priority;
  clone->deviceIndex = sound->deviceIndex;
  clone->format = sound->format;
  clone->isClone = 1;
  clone->loaded = 1;
  return clone;
}

uint16_t NextSlot(uint16_t index) {
  return static_cast<uint16_t>(index + 1 == kDoneRingSlots ? 0 : index + 1);
}

void Unlink(Sound* sound) {
  for (Sound** link = &audioOut.soundList; *link != nullptr; link = &(*link)->next) {
    if (*link == sound) {
      *link = sound->next;
      break;
    }
  }
  sound->next = nullptr;
}

}  // namespace

uint32_t CopiesPerBeat(const Sound* sound) {
  if (sound->format == nullptr || sound->clipBytes == 0) return 0;
  const uint64_t divisor = uint64_t{sound->clipBytes} * 150;
  uint64_t copies = uint64_t{sound->format->avgBytesPerSec} * 60 / divisor;
  // Every clip plays at the open device's rate, whatever its own header claims, so a beat never
  // holds more of it than one beat of the device's bytes: a clip claiming a huge byte rate
  // cannot make a note of gigabytes.
  const Sound* reference = audioOut.referenceSound.get();
  if (reference != nullptr && reference != sound && reference->format != nullptr &&
      reference->format->avgBytesPerSec != 0) {
    copies = std::min(copies, uint64_t{reference->format->avgBytesPerSec} * 60 / divisor);
  }
  return static_cast<uint32_t>(std::min<uint64_t>(copies, UINT32_MAX));
}

uint32_t NoteCopies(NoteValue value, uint32_t copiesPerBeat) {
  const uint32_t r = copiesPerBeat;
  uint32_t copies = 0;
  if (value & 1) copies += 4 * r;
  if (value & 2) copies += 2 * r;
  if (value & 4) copies += r;
  if (value & 8) copies += r >> 1;
  if (value & 16) copies += r >> 2;
  if (value & 32) copies += r >> 3;
  if (value & 64) copies += r >> 4;
  return copies;
}

namespace {

// The channel plays one priority at a time: a higher one stops what plays, and while the queue
// is full a request of no lower priority than the one parked is parked in its place. False when
// the request was parked or dropped.
bool TakeChannel(Sound* sound, NoteValue value) {
  AudioOut& out = audioOut;
  if (sound->priority > out.currentPriority) {
    // The higher sound takes the channel even from a device that would not reset.
    if (out.queuedCount != 0) static_cast<void>(StopAllSound());
  } else if (out.queuedCount >= kMaxQueued || out.nestDepth >= kMaxQueued) {
    if (out.parked.priority > sound->priority) return false;
    out.parked = {1, value, out.currentPriority, sound};
    return false;
  }
  out.currentPriority = sound->priority;
  return true;
}

// A Sound whose buffer is still out plays through its clone, made on first need.
void PlayOnClone(Sound* sound, NoteValue value) {
  AudioOut& out = audioOut;
  if (sound->clone == nullptr && out.cloneCount < kMaxClones) {
    sound->clone = MakeClone(sound);
    if (sound->clone != nullptr) ++out.cloneCount;
  }
  if (sound->clone != nullptr) {
    ++out.nestDepth;
    // The original's call tells that a clone took the request, whatever the clone made of it.
    static_cast<void>(PlaySample(sound->clone.get(), value, nullptr));
    --out.nestDepth;
  }
}

// The header's buffer: the clip itself, or for a note the clip repeated for the note's length.
uint32_t FillBuffer(Sound* sound, NoteValue value) {
  FreeNoteBuffer(sound);
  uint8_t* data = sound->clip.get();
  uint32_t length = sound->clipBytes;
  if (value != 0) {
    const uint32_t copies = NoteCopies(value, CopiesPerBeat(sound));
    if (uint64_t{sound->clipBytes} * copies > UINT32_MAX) return 1;
    length = sound->clipBytes * copies;
    sound->noteBuffer = platform::MakeOrNull<uint8_t[]>(length);
    data = sound->noteBuffer.get();
    if (data == nullptr) return 1;
    for (uint32_t i = 0; i < copies; ++i) {
      std::memcpy(data + i * sound->clipBytes, sound->clip.get(), sound->clipBytes);
    }
  }
  sound->header.data = data;
  sound->header.bufferLength = length;
  return 0;
}

// A buffer of the tune holds its progress record until it is reported, so that a stop in
// between does not count its note.
uint32_t HoldTuneProgress(platform::WaveHeader& header) {
  AudioOut& out = audioOut;
  header.user = 0;
  if (out.currentTune == nullptr) return 0;
  if (out.currentProgress == nullptr) {
    out.currentProgress = platform::MakeOrNull<TuneProgress, ProgressRelease>(
        out.currentTune, out.stopGeneration, 1u);
    if (out.currentProgress == nullptr) return 1;
  }
  ++out.currentProgress->references;
  header.user = reinterpret_cast<uintptr_t>(out.currentProgress.get());
  return 0;
}

// Hands the buffer to the device, counted as queued; a buffer the device refuses is not.
uint32_t QueueBuffer(platform::WaveHeader& header) {
  AudioOut& out = audioOut;
  platform::ChangeFlags(&header, 0, platform::kWhdrBeginLoop | platform::kWhdrEndLoop);
  header.loops = 0;

  ++out.queuedCount;
  const platform::WaveHandle device = out.device.load();
  uint32_t result = 0;
  if (!(platform::LoadFlags(&header) & platform::kWhdrPrepared)) {
    result = Device().Prepare(device, &header);
  }
  if (result == 0) result = Device().Write(device, &header);
  if (result != 0) {
    if (out.queuedCount > 0) --out.queuedCount;
    // Nothing will ever report this buffer, so its hold on the tune's progress ends here.
    if (TuneProgress* progress = ProgressOf(header)) Release(progress);
    header.user = 0;
  }
  return result;
}

}  // namespace

uint32_t PlaySample(Sound* sound, NoteValue value, Tune* tune) {
  AudioOut& out = audioOut;
  if (tune != nullptr) out.currentTune = tune;
  if (!sound->loaded) return 1;
  if (!TakeChannel(sound, value)) return 0;
  if (out.device.load() == nullptr) {
    const uint32_t result = OpenDevice(sound);
    if (result != 0) return result;
  }
  if (Busy(sound)) {
    PlayOnClone(sound, value);
    return 1;
  }
  uint32_t result = FillBuffer(sound, value);
  if (result == 0) result = HoldTuneProgress(sound->header);
  if (result == 0) result = QueueBuffer(sound->header);
  if (result != 0) return result;
  // The tune's next note queues behind this one, as far as the queue has room.
  if (out.currentTune != nullptr) {
    if (Sound* next = NextQueuedNote(out.currentTune)) {
      // This note is queued; a next one that fails is not this request's failure.
      static_cast<void>(PlaySample(next, QueuedNoteValue(out.currentTune), nullptr));
    }
  }
  return 0;
}

void WaveOutCallback(platform::WaveHandle, uint32_t message, uintptr_t, uintptr_t param1,
                     uintptr_t) {
  if (message == platform::kWomClose) {
    audioOut.device = nullptr;
  } else if (message == platform::kWomDone) {
    // ServiceAudio does not take the slots in the order they were written, so the slot after
    // the last one written may still hold a header it has not taken: that slot is passed over,
    // never overwritten. Fewer headers than slots are ever in flight, so a free one is found.
    auto* header = reinterpret_cast<platform::WaveHeader*>(param1);
    uint16_t index = audioOut.ringIndex.load();
    for (uint16_t tries = 0; tries < kDoneRingSlots; ++tries) {
      index = NextSlot(index);
      platform::WaveHeader* empty = nullptr;
      if (audioOut.doneRing[index].compare_exchange_strong(empty, header)) break;
    }
    // Published after the slot, so a service that sees the new index also sees the header.
    audioOut.ringIndex = index;
  }
}

void ServiceAudio() {
  AudioOut& out = audioOut;
  // Nothing finished since the last pass: the slot last written is empty and no header has
  // been recorded anywhere else since that pass began.
  const uint16_t index = out.ringIndex.load();
  if (out.doneRing[index].load() == nullptr && index == out.serviceIndex) return;
  out.serviceIndex = index;

  uint32_t result = 1;
  for (auto& slot : out.doneRing) {
    platform::WaveHeader* header = slot.exchange(nullptr);
    if (header == nullptr) continue;
    if (platform::LoadFlags(header) & platform::kWhdrDone) {
      if (TuneProgress* progress = ProgressOf(*header)) {
        if (progress->generation == out.stopGeneration) AdvancePlayedNote(progress->tune);
        Release(progress);
        header->user = 0;
      }
      result = Device().Unprepare(out.device.load(), header);
      if (out.queuedCount > 0) --out.queuedCount;
      // Reclaimed: the Sound may take a new buffer.
      platform::ChangeFlags(header, 0, platform::kWhdrDone);
    }
    if (result != 0) return;
  }

  if (out.parked.present) {
    const ParkedRequest parked = out.parked;
    out.parked = {};
    // A sound that cannot be played is dropped: the game goes on without it.
    static_cast<void>(PlaySample(parked.sound, parked.value, nullptr));
  } else if (out.currentTune != nullptr) {
    if (Sound* next = NextQueuedNote(out.currentTune)) {
      ++out.nestDepth;
      // A note that cannot be played is dropped: the game goes on without it.
      static_cast<void>(PlaySample(next, QueuedNoteValue(out.currentTune), nullptr));
      --out.nestDepth;
    }
  }
  // Also when the next note could not be played (a clip that never loaded): with nothing left
  // queued no buffer would ever finish to move the tune on, so it stops here, and whoever waits
  // for its end, like the logo screens, goes on.
  if (out.queuedCount == 0) {
    static_cast<void>(StopAllSound());  // with nothing queued a failed reset leaves nothing
    out.currentPriority = 0;
  }
}

uint32_t StopAllSound() {
  AudioOut& out = audioOut;
  ++out.stopGeneration;
  // A request parked behind the stopped queue belongs to the run being stopped: played on the
  // next service it would sound a stale note (after a focus loss, ten notes ahead of the tune
  // that resumes behind it).
  out.parked = {};
  const platform::WaveHandle device = out.device.load();
  if (device == nullptr) return 1;
  if (out.currentTune != nullptr) {
    MarkTuneInterrupted(out.currentTune);
    out.currentProgress.reset();
    out.currentTune = nullptr;
  }
  const uint32_t result = Device().Reset(device);
  if (result != 0) return result;
  for (Sound* sound = out.soundList; sound != nullptr; sound = sound->next) {
    if (platform::LoadFlags(&sound->header) & platform::kWhdrDone) {
      // A reset device holds no buffer, so a finished one can always be unprepared.
      static_cast<void>(Device().Unprepare(device, &sound->header));
    }
  }
  return 0;
}

Sound::~Sound() {
  AudioOut& out = audioOut;
  FreeNoteBuffer(this);
  if (out.referenceSound != nullptr && out.referenceSound.get() != this) {
    // Taken out of the record first, so that its own destruction sees no reference any more.
    std::unique_ptr<Sound> reference = std::move(out.referenceSound);
    reference.reset();
  }
  clone.reset();
  if (loaded) {
    const platform::WaveHandle device = out.device.load();
    if (device != nullptr &&
        (platform::LoadFlags(&header) & (platform::kWhdrPrepared | platform::kWhdrDone))) {
      // A Sound being destroyed lets its buffer go whatever the device says.
      static_cast<void>(Device().Unprepare(device, &header));
    }
    if (isClone && out.cloneCount > 0) --out.cloneCount;
    if (device != nullptr) {
      if (out.currentTune != nullptr) MarkTuneInterrupted(out.currentTune);
      if (Device().Reset(device) == 0 && Device().Close(device) == 0) {
        out.device = nullptr;
        source.package = nullptr;
        source.entry = 0;
      }
    } else {
      source.package = nullptr;
      source.entry = 0;
    }
  }
  // Freed loaded or not: a Sound that failed to load keeps its buffer until now.
  clip.reset();
  clipBytes = 0;
  // A finished buffer nobody will reclaim any more gives up its hold on the tune's progress.
  if (TuneProgress* progress = ProgressOf(header)) Release(progress);
  header.user = 0;
  Unlink(this);
  if (out.soundList == nullptr && out.currentProgress != nullptr) {
    // The last Sound is gone: nothing can play the current tune's run any more.
    out.currentProgress.reset();
    out.currentTune = nullptr;
  }
}

}  // namespace audio
