// SPDX-License-Identifier: MIT
#pragma once
// The wave device the game sees in a window. Its buffers play back to back and finish on the
// game's clock at the format's rate, exactly as on the virtual-time device, so that the intro
// tune ends on the same tick in the window as in a replay; a copy of each buffer goes to the
// sound card, which plays it a few milliseconds behind. Without a sound card the device still
// plays, silently, so that the game goes the same way with or without one.
#include <cstdint>
#include <list>
#include <vector>

#include "platform/virtual_time/virtual_wave_out.h"
#include "platform/wave_out.h"

namespace platform::virtual_time {

class PacedWaveOut final : public WaveOut {
 public:
  // The sink is the sound card (or any device that plays what it is given); it is opened with
  // the game's format when the game opens this device.
  PacedWaveOut(virtual_time::VirtualClock& clock, WaveOut& sink);
  ~PacedWaveOut() override;
  PacedWaveOut(const PacedWaveOut&) = delete;
  PacedWaveOut& operator=(const PacedWaveOut&) = delete;

  uint32_t DeviceCount() override { return 1; }
  uint32_t Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                WaveCallback callback, uintptr_t instance) override;
  uint32_t Prepare(WaveHandle handle, WaveHeader* header) override;
  uint32_t Unprepare(WaveHandle handle, WaveHeader* header) override;
  uint32_t Write(WaveHandle handle, WaveHeader* header) override;
  uint32_t Reset(WaveHandle handle) override;
  uint32_t Close(WaveHandle handle) override;

  // The game's side of the device, on the game's clock.
  virtual_time::VirtualWaveOut& Schedule() { return schedule_; }
  bool SinkOpen() const { return sinkHandle_ != nullptr; }
  // Copies handed to the sink and not yet taken back.
  size_t CopiesInFlight() const { return copies_.size(); }

 private:
  struct Copy {
    WaveHeader header;
    std::vector<uint8_t> samples;
  };
  // Takes back the copies the sink has finished with; all of them when it was reset.
  void Reclaim();
  void CloseSink();

  virtual_time::VirtualWaveOut schedule_;
  WaveOut& sink_;
  WaveHandle sinkHandle_ = nullptr;
  std::list<Copy> copies_;  // a list, so that the headers stay where the sink saw them
};

}  // namespace platform::virtual_time
