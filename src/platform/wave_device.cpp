// SPDX-License-Identifier: MIT
#include "platform/wave_device.h"

namespace platform {

uint32_t WaveDevice::Prepare(WaveHandle handle, WaveHeader* header) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  return PrepareHeader(header);
}

uint32_t WaveDevice::Unprepare(WaveHandle handle, WaveHeader* header) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  return UnprepareHeader(header);
}

uint32_t WaveDevice::Write(WaveHandle handle, WaveHeader* header) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  if (const uint32_t refused = MarkHeaderQueued(header)) return refused;
  Enqueue(header);
  return kWaveNoError;
}

uint32_t WaveDevice::Reset(WaveHandle handle) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  EndAll();
  return kWaveNoError;
}

uint32_t WaveDevice::CloseRefusal(WaveHandle handle, bool queueEmpty) const {
  if (!Valid(handle)) return kWaveInvalidHandle;
  if (!queueEmpty) return kWaveStillPlaying;
  return kWaveNoError;
}

}  // namespace platform
