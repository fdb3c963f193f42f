// SPDX-License-Identifier: MIT
#pragma once
// The wave device on virtual time: one queue of whole buffers played back to back at the format's
// sample rate on virtual time. A buffer is reported finished when the virtual clock reaches its
// end. It can record everything it played, silence included, and write that as a WAV file as it
// goes, in bounded memory.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "platform/virtual_time/virtual_clock.h"
#include "platform/wave_device.h"

namespace platform::virtual_time {

class VirtualWaveOut final : public WaveDevice, public VirtualSource {
 public:
  explicit VirtualWaveOut(VirtualClock& clock, uint32_t deviceCount = 1);
  ~VirtualWaveOut() override;
  VirtualWaveOut(const VirtualWaveOut&) = delete;
  VirtualWaveOut& operator=(const VirtualWaveOut&) = delete;

  void SetDeviceCount(uint32_t count);

  uint32_t DeviceCount() override;
  uint32_t Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                WaveCallback callback, uintptr_t instance) override;
  uint32_t Close(WaveHandle handle) override;

  std::optional<uint64_t> NextDue() override;
  void RunDue(uint64_t now) override;

  // Finishes the buffer at the head of the queue at once, whatever the virtual time; callable
  // from another thread, so a test can play the part of a real device's audio thread. False
  // when nothing is queued.
  bool CompleteHead();

  // Keeps what the device plays from its first opening on. With a path, the file is opened at
  // once (so that a bad path is known before anything plays) and the recording goes into it
  // as it is made; FinishRecording puts it in place. Empty, or the fault, which Fault() then
  // also gives.
  [[nodiscard]] std::string Record(std::optional<std::string> path = std::nullopt);
  // Brings the file up to the present, puts it in place and closes it; nothing is written when
  // the device was never opened, or when the recording failed. Empty, or the first fault. The
  // device's destruction does it too.
  [[nodiscard]] std::string FinishRecording();
  // Why the recording stopped: a write that failed, or a recording that would pass what a WAV
  // file can describe. Empty while it goes on.
  std::string Fault();
  // What has been recorded without a path, in the format the device was first opened with:
  // complete up to the last close, and while open up to the last finished or reset buffer.
  std::vector<uint8_t> Recording();
  [[nodiscard]] bool WriteRecording(const std::string& path);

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

  bool DeviceOpen() const override { return open_; }
  uint32_t Enqueue(WaveHeader* header) override;
  uint32_t EndAll() override;
  uint64_t FrameAt(uint64_t ms) const;
  uint64_t MsAtFrame(uint64_t frame) const;
  void Finish(WaveHeader* header);
  void RecordSilenceUntil(uint64_t frame);
  void RecordFrames(const WaveHeader* header, uint64_t frames);
  // False, with the fault kept, when bytes more would pass what a WAV file can hold.
  bool Room(uint64_t bytes);
  void Append(const uint8_t* data, uint8_t fill, uint64_t bytes);
  void FlushRecording();
  void CompleteFile();

  VirtualClock& clock_;
  uint32_t deviceCount_;
  bool open_ = false;
  WaveFormat format_{};
  std::deque<Queued> queue_;
  std::atomic<size_t> queueSize_{0};  // lets CompleteHead skip the lock when there is nothing
  uint64_t originMs_ = 0;
  bool originSet_ = false;
  uint64_t lastEndFrame_ = 0;
  uint64_t finished_ = 0;

  bool recording_ = false;
  std::unique_ptr<OutputFile> file_;
  std::vector<uint8_t> recorded_;  // with a file, only what is not yet written to it
  uint64_t recordedBytes_ = 0;     // in all
  uint64_t recordedFrames_ = 0;
  std::string fault_;
};

// The sizes in a WAV header are 32-bit: this many bytes of samples at most.
constexpr uint64_t kLargestWavData = 0xFFFFFFFFull - 36;
constexpr size_t kWavHeaderSize = 44;

// A canonical 44-byte RIFF/WAVE header for dataSize bytes of PCM frames.
std::vector<uint8_t> WavHeader(const WaveFormat& format, uint32_t dataSize);
// Writes PCM frames after that header.
[[nodiscard]] bool WriteWavFile(const std::string& path, const WaveFormat& format,
                                const std::vector<uint8_t>& data);

}  // namespace platform::virtual_time
