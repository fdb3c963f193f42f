// SPDX-License-Identifier: MIT
#include "platform/wave_device.h"

namespace platform {

// Answers wave calls under mutex_: the handle is checked first, then any header, and only then is
// the device asked through its virtual methods. The first refusal ends the call with its code.
// Reset leaves the whole queue to EndAll.
uint32_t WaveDevice::Prepare(WaveHandle handle, WaveHeader* header) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  if (header == nullptr) return kWaveInvalidParam;
  if (const uint32_t refused = PrepareOnDevice(header)) return refused;
  return PrepareHeader(header);
}

uint32_t WaveDevice::Unprepare(WaveHandle handle, WaveHeader* header) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  if (header == nullptr) return kWaveInvalidParam;
  // UnprepareHeader checks this too, but only after the device has already taken back its own
  // part.
  if (LoadFlags(header) & kWhdrInQueue) return kWaveStillPlaying;
  if (const uint32_t refused = UnprepareOnDevice(header)) return refused;
  return UnprepareHeader(header);
}

uint32_t WaveDevice::Write(WaveHandle handle, WaveHeader* header) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  if (const uint32_t refused = MarkHeaderQueued(header)) return refused;
  const uint32_t result = Enqueue(header);
  // Left marked as queued, the header would be refused as still playing by every later write or
  // unprepare.
  if (result != kWaveNoError) ChangeFlags(header, kWhdrDone, kWhdrInQueue);
  return result;
}

uint32_t WaveDevice::Reset(WaveHandle handle) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  return EndAll();
}

uint32_t WaveDevice::CloseRefusal(WaveHandle handle, bool queueEmpty) const {
  if (!Valid(handle)) return kWaveInvalidHandle;
  if (!queueEmpty) return kWaveStillPlaying;
  return kWaveNoError;
}

}  // namespace platform
