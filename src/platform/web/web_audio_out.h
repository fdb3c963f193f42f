// SPDX-License-Identifier: MIT
#pragma once
// The sound card of the browser: Web Audio, fed by the paced wave device. Each buffer is handed
// to the page at once, which schedules its own copy back to back behind what it is playing, so
// the buffer is done as soon as it is written. The guards are the WaveDevice's.
#include <cstdint>

#include "platform/wave_device.h"

namespace platform::web {

class WebAudioOut final : public WaveDevice {
 public:
  uint32_t DeviceCount() override { return 1; }
  uint32_t Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                WaveCallback callback, uintptr_t instance) override;
  uint32_t Close(WaveHandle handle) override;

 private:
  bool DeviceOpen() const override { return open_; }
  uint32_t Enqueue(WaveHeader* header) override;
  uint32_t EndAll() override;

  bool open_ = false;
};

}  // namespace platform::web
