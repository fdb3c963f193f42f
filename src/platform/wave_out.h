// SPDX-License-Identifier: MIT
#pragma once
// The wave-output role: one device, a queue of whole buffers played back to back in order,
// each finished buffer reported once through the callback (on the audio thread). A device never
// runs the callback on two threads at once.
#include "platform/std_compat.h"
#include <cstdint>

namespace platform {

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t cbSize = 0;
};

struct WaveHeader {
  uint8_t* data = nullptr;
  uint32_t bufferLength = 0;
  uint32_t bytesRecorded = 0;
  uintptr_t user = 0;
  uint32_t flags = 0;
  uint32_t loops = 0;
  WaveHeader* next = nullptr;
  uintptr_t reserved = 0;
};

enum : uint32_t {
  kWhdrDone = 0x01,
  kWhdrPrepared = 0x02,
  kWhdrBeginLoop = 0x04,
  kWhdrEndLoop = 0x08,
  kWhdrInQueue = 0x10,
};

// The flags are the one field of a header that the device changes while the game looks at it
// (from another thread on a real device), so every access goes through these.
inline uint32_t LoadFlags(const WaveHeader* header) {
  return AtomicRef<uint32_t>(const_cast<WaveHeader*>(header)->flags)
      .load(std::memory_order_acquire);
}
// Sets the bits of set and clears those of clear in one step.
inline void ChangeFlags(WaveHeader* header, uint32_t set, uint32_t clear) {
  AtomicRef<uint32_t> flags(header->flags);
  uint32_t old = flags.load(std::memory_order_relaxed);
  while (!flags.compare_exchange_weak(old, (old | set) & ~clear, std::memory_order_acq_rel)) {
  }
}

enum : uint32_t {
  kWomOpen = 0x3BB,
  kWomClose = 0x3BC,
  kWomDone = 0x3BD,
};

enum : uint32_t {
  kWaveNoError = 0,
  kWaveBadDeviceId = 2,
  kWaveAllocated = 4,
  kWaveInvalidHandle = 5,
  kWaveNoDriver = 6,
  kWaveInvalidParam = 11,
  kWaveBadFormat = 32,
  kWaveStillPlaying = 33,
  kWaveUnprepared = 34,
};

using WaveHandle = void*;
using WaveCallback = void (*)(WaveHandle handle, uint32_t message, uintptr_t instance,
                              uintptr_t param1, uintptr_t param2);

// The header rules every device keeps, whatever plays the buffers: a header is prepared before
// it is written, cannot be written twice, and cannot be unprepared while it is queued.
[[nodiscard]] inline uint32_t PrepareHeader(WaveHeader* header) {
  if (header == nullptr) return kWaveInvalidParam;
  ChangeFlags(header, kWhdrPrepared, 0);
  return kWaveNoError;
}
[[nodiscard]] inline uint32_t UnprepareHeader(WaveHeader* header) {
  if (header == nullptr) return kWaveInvalidParam;
  if (LoadFlags(header) & kWhdrInQueue) return kWaveStillPlaying;
  ChangeFlags(header, 0, kWhdrPrepared);
  return kWaveNoError;
}
// Marks a header queued (and not done) when it may be written; the device then queues it.
[[nodiscard]] inline uint32_t MarkHeaderQueued(WaveHeader* header) {
  if (header == nullptr) return kWaveInvalidParam;
  const uint32_t flags = LoadFlags(header);
  if (!(flags & kWhdrPrepared)) return kWaveUnprepared;
  if (flags & kWhdrInQueue) return kWaveStillPlaying;
  ChangeFlags(header, kWhdrInQueue, kWhdrDone);
  return kWaveNoError;
}

class WaveOut {
 public:
  virtual ~WaveOut() = default;
  virtual uint32_t DeviceCount() = 0;
  [[nodiscard]] virtual uint32_t Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                                      WaveCallback callback, uintptr_t instance) = 0;
  [[nodiscard]] virtual uint32_t Prepare(WaveHandle handle, WaveHeader* header) = 0;
  [[nodiscard]] virtual uint32_t Unprepare(WaveHandle handle, WaveHeader* header) = 0;
  [[nodiscard]] virtual uint32_t Write(WaveHandle handle, WaveHeader* header) = 0;
  [[nodiscard]] virtual uint32_t Reset(WaveHandle handle) = 0;
  [[nodiscard]] virtual uint32_t Close(WaveHandle handle) = 0;
};

WaveOut& GetWaveOut();
void SetWaveOut(WaveOut* waveOut);

// Whether the player hears the sound. A muted device still plays and finishes every buffer at
// the same pace, in silence, so that muting never changes the game's timing. Safe from any
// thread.
void SetSoundMuted(bool muted);
bool SoundMuted();

}  // namespace platform
