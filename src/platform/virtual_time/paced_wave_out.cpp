// SPDX-License-Identifier: MIT
#include "platform/virtual_time/paced_wave_out.h"

namespace platform::virtual_time {

PacedWaveOut::PacedWaveOut(virtual_time::VirtualClock& clock, WaveOut& sink)
    : schedule_(clock, 1), sink_(sink) {}

PacedWaveOut::~PacedWaveOut() { CloseSink(); }

uint32_t PacedWaveOut::Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                            WaveCallback callback, uintptr_t instance) {
  const uint32_t result = schedule_.Open(handle, device, format, callback, instance);
  if (result != kWaveNoError) return result;
  // The sound card is the system's default output; when it refuses, the game plays silently.
  if (sink_.DeviceCount() > 0 && sink_.Open(&sinkHandle_, 0, format, nullptr, 0) != kWaveNoError) {
    sinkHandle_ = nullptr;
  }
  return kWaveNoError;
}

uint32_t PacedWaveOut::Prepare(WaveHandle handle, WaveHeader* header) {
  return schedule_.Prepare(handle, header);
}

uint32_t PacedWaveOut::Unprepare(WaveHandle handle, WaveHeader* header) {
  return schedule_.Unprepare(handle, header);
}

uint32_t PacedWaveOut::Write(WaveHandle handle, WaveHeader* header) {
  const uint32_t result = schedule_.Write(handle, header);
  if (result != kWaveNoError || sinkHandle_ == nullptr) return result;
  Reclaim();
  // The game may take its buffer back as soon as the schedule says it is done, which can be
  // before the sound card has played it, so the card plays a copy.
  Copy& copy = copies_.emplace_back();
  if (header->data != nullptr)
    copy.samples.assign(header->data, header->data + header->bufferLength);
  copy.header.data = copy.samples.data();
  copy.header.bufferLength = static_cast<uint32_t>(copy.samples.size());
  if (sink_.Prepare(sinkHandle_, &copy.header) != kWaveNoError ||
      sink_.Write(sinkHandle_, &copy.header) != kWaveNoError) {
    copies_.pop_back();
  }
  return result;
}

uint32_t PacedWaveOut::Reset(WaveHandle handle) {
  const uint32_t result = schedule_.Reset(handle);
  if (result == kWaveNoError && sinkHandle_ != nullptr) {
    // The game hears the schedule's answer; the sound card only follows it.
    static_cast<void>(sink_.Reset(sinkHandle_));
    Reclaim();
  }
  return result;
}

uint32_t PacedWaveOut::Close(WaveHandle handle) {
  const uint32_t result = schedule_.Close(handle);
  if (result == kWaveNoError) CloseSink();
  return result;
}

void PacedWaveOut::Reclaim() {
  for (auto copy = copies_.begin(); copy != copies_.end();) {
    if (LoadFlags(&copy->header) & kWhdrInQueue) {
      ++copy;
      continue;
    }
    // A copy the card has finished with is dropped whatever the card says of it.
    static_cast<void>(sink_.Unprepare(sinkHandle_, &copy->header));
    copy = copies_.erase(copy);
  }
}

void PacedWaveOut::CloseSink() {
  if (sinkHandle_ == nullptr) return;
  // The sound card is let go whatever it says: the schedule has answered the game.
  static_cast<void>(sink_.Reset(sinkHandle_));
  Reclaim();
  static_cast<void>(sink_.Close(sinkHandle_));
  sinkHandle_ = nullptr;
}

}  // namespace platform::virtual_time
