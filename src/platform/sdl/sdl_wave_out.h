// SPDX-License-Identifier: MIT
#pragma once
// The wave device on SDL audio: one queue of whole buffers played back to back from SDL's audio
// thread, which reports each finished buffer once through the callback. With nothing queued the
// device pauses: SDL's thread sleeps in the callback until the next write (SDL 2's own pause
// still wakes it every period to write silence), and the written buffer then starts at once.
#include <condition_variable>
#include <cstdint>
#include <deque>

#include "platform/wave_device.h"

namespace platform::sdl {

class SdlWaveOut final : public WaveDevice {
 public:
  // Starts SDL's audio subsystem; when that fails there is no device.
  SdlWaveOut();
  ~SdlWaveOut() override;
  SdlWaveOut(const SdlWaveOut&) = delete;
  SdlWaveOut& operator=(const SdlWaveOut&) = delete;

  // Device 0 is the system's default output, device i > 0 the i-th output SDL lists.
  uint32_t DeviceCount() override;
  uint32_t Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                WaveCallback callback, uintptr_t instance) override;
  uint32_t Close(WaveHandle handle) override;

  // Whether the device's thread sleeps until the next write.
  bool Paused();

 private:
  bool DeviceOpen() const override { return device_ != 0; }
  uint32_t Enqueue(WaveHeader* header) override {
    queue_.push_back(header);
    written_.notify_one();
    return kWaveNoError;
  }
  uint32_t EndAll() override;
  static void Fill(void* self, uint8_t* stream, int length);
  void FillStream(uint8_t* stream, uint32_t length);

  bool audioReady_ = false;
  // The device's lock guards everything below against SDL's audio thread.
  uint32_t device_ = 0;
  uint8_t silence_ = 0;
  std::deque<WaveHeader*> queue_;
  uint32_t headOffset_ = 0;  // bytes of the head buffer already played
  std::condition_variable written_;  // a buffer was queued, or the device is closing
  bool paused_ = false;
};

}  // namespace platform::sdl
