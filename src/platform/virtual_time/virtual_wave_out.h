// SPDX-License-Identifier: MIT
#pragma once
// The wave device on virtual time: one queue of whole buffers played back to back at the format's
// sample rate on virtual time. A buffer is reported finished when the virtual clock reaches its
// end. It can record everything it played, silence included, and write that as a WAV file.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_time/virtual_clock.h"
#include "platform/wave_out.h"

namespace platform::virtual_time {

class VirtualWaveOut final : public WaveOut, public VirtualSource {
 public:
  explicit VirtualWaveOut(VirtualClock& clock, uint32_t deviceCount = 1);
  ~VirtualWaveOut() override;
  VirtualWaveOut(const VirtualWaveOut&) = delete;
  VirtualWaveOut& operator=(const VirtualWaveOut&) = delete;

  void SetDeviceCount(uint32_t count);

  uint32_t DeviceCount() override;
  uint32_t Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                WaveCallback callback, uintptr_t instance) override;
  uint32_t Prepare(WaveHandle handle, WaveHeader* header) override;
  uint32_t Unprepare(WaveHandle handle, WaveHeader* header) override;
  uint32_t Write(WaveHandle handle, WaveHeader* header) override;
  uint32_t Reset(WaveHandle handle) override;
  uint32_t Close(WaveHandle handle) override;

  std::optional<uint64_t> NextDue() override;
  void RunDue(uint64_t now) override;

  // Finishes the buffer at the head of the queue at once, whatever the virtual time; callable
  // from another thread, so a test can play the part of a real device's audio thread. False
  // when nothing is queued.
  bool CompleteHead();

  // Keeps what the device plays from its first opening on. With a path, the recording is also
  // written there as a WAV file whenever the device closes.
  void Record(std::optional<std::string> path = std::nullopt);
  // What has been recorded, in the format the device was first opened with: complete up to the
  // last close, and while open up to the last finished or reset buffer.
  std::vector<uint8_t> Recording();
  bool WriteRecording(const std::string& path);

  bool IsOpen();
  size_t QueuedBuffers();
  std::vector<WaveHeader*> QueuedHeaders();  // in playing order
  uint64_t FinishedBuffers();  // every buffer reported done since construction
  const WaveFormat& OpenedFormat() const { return format_; }

 private:
  struct Queued {
    WaveHeader* header;
    uint64_t startFrame;  // frames since the recording's origin
    uint64_t endFrame;
  };

  bool Valid(WaveHandle handle) const;
  uint64_t FrameAt(uint64_t ms) const;
  uint64_t MsAtFrame(uint64_t frame) const;
  void Finish(WaveHeader* header);
  void RecordSilenceUntil(uint64_t frame);
  void RecordFrames(const WaveHeader* header, uint64_t frames);

  VirtualClock& clock_;
  std::mutex mutex_;
  uint32_t deviceCount_;
  bool open_ = false;
  WaveFormat format_{};
  WaveCallback callback_ = nullptr;
  uintptr_t instance_ = 0;
  std::deque<Queued> queue_;
  std::atomic<size_t> queueSize_{0};  // lets CompleteHead skip the lock when there is nothing
  uint64_t originMs_ = 0;
  bool originSet_ = false;
  uint64_t lastEndFrame_ = 0;
  uint64_t finished_ = 0;

  bool recording_ = false;
  std::optional<std::string> recordPath_;
  std::vector<uint8_t> recorded_;
  uint64_t recordedFrames_ = 0;
};

// Writes PCM frames with a canonical 44-byte RIFF/WAVE header.
bool WriteWavFile(const std::string& path, const WaveFormat& format,
                  const std::vector<uint8_t>& data);

}  // namespace platform::virtual_time
