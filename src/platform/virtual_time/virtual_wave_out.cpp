// SPDX-License-Identifier: MIT
#include "platform/virtual_time/virtual_wave_out.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/printable.h"

namespace platform::virtual_time {
namespace {

// Written out to the file whenever this much is held.
constexpr size_t kRecordingChunk = 64 * 1024;

}  // namespace

// The clock keeps a plain pointer to this device until the destructor removes it, so the clock
// must outlive the device.
VirtualWaveOut::VirtualWaveOut(VirtualClock& clock, uint32_t deviceCount)
    : clock_(clock), deviceCount_(deviceCount) {
  clock_.AddSource(this);
}

VirtualWaveOut::~VirtualWaveOut() {
  clock_.RemoveSource(this);
  // Whoever recorded has finished the file and told its fault; a destructor can tell no one.
  static_cast<void>(FinishRecording());
}

void VirtualWaveOut::SetDeviceCount(uint32_t count) {
  std::lock_guard lock(mutex_);
  deviceCount_ = count;
}

uint32_t VirtualWaveOut::DeviceCount() {
  std::lock_guard lock(mutex_);
  return deviceCount_;
}

// Rounds down to the last whole frame reached: at 11025 Hz, 10 ms after the origin is frame 110.
// Times up to the origin give 0, which keeps the unsigned subtraction from wrapping.
uint64_t VirtualWaveOut::FrameAt(uint64_t ms) const {
  if (ms <= originMs_) return 0;
  return (ms - originMs_) * format_.samplesPerSec / 1000;
}

// Rounds up, so that a buffer is not due before its end frame is reached: at 11025 Hz, frame 100
// falls at 9.07 ms and is due at 10. Needs the nonzero rate that Open insists on.
uint64_t VirtualWaveOut::MsAtFrame(uint64_t frame) const {
  const uint64_t rate = format_.samplesPerSec;
  return originMs_ + (frame * 1000 + rate - 1) / rate;
}

uint32_t VirtualWaveOut::Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                              WaveCallback callback, uintptr_t instance) {
  std::lock_guard lock(mutex_);
  if (device >= deviceCount_) return kWaveBadDeviceId;
  if (open_) return kWaveAllocated;
  if (handle == nullptr || format == nullptr) return kWaveInvalidParam;
  // Both are divisors later, in MsAtFrame and Enqueue.
  if (format->samplesPerSec == 0 || format->blockAlign == 0) return kWaveBadFormat;
  if (!originSet_) {
    // The recording's timeline and format are those of the first opening.
    originSet_ = true;
    originMs_ = clock_.Now();
    format_ = *format;
  }
  open_ = true;
  Listen(callback, instance);
  lastEndFrame_ = FrameAt(clock_.Now());
  *handle = this;
  Tell(kWomOpen);
  return kWaveNoError;
}

// Behind another buffer the new one starts at that buffer's end frame, without a gap; on an empty
// queue it starts now, but not before lastEndFrame_. With a blockAlign of 2, 1000 bytes last 500
// frames, and so do 1001, as a partial frame is dropped.
uint32_t VirtualWaveOut::Enqueue(WaveHeader* header) {
  const uint64_t start =
      queue_.empty() ? std::max(FrameAt(clock_.Now()), lastEndFrame_) : queue_.back().endFrame;
  queue_.push_back({header, start, start + header->bufferLength / format_.blockAlign});
  queueSize_ = queue_.size();
  return kWaveNoError;
}

uint32_t VirtualWaveOut::EndAll() {
  const uint64_t now = FrameAt(clock_.Now());
  if (!queue_.empty() && recording_) {
    // The head buffer is cut where it is; what it had played stays in the recording.
    const Queued& head = queue_.front();
    if (now > head.startFrame) {
      RecordSilenceUntil(head.startFrame);
      // A head running from frame 1000 to 1500 and cut at 1200 leaves 200 frames. The min is for a
      // head already due that RunDue has not taken yet.
      RecordFrames(head.header, std::min(now, head.endFrame) - head.startFrame);
    }
  }
  while (!queue_.empty()) {
    WaveHeader* header = queue_.front().header;
    queue_.pop_front();
    Finish(header);
  }
  queueSize_ = 0;
  lastEndFrame_ = now;
  return kWaveNoError;
}

uint32_t VirtualWaveOut::Close(WaveHandle handle) {
  std::lock_guard lock(mutex_);
  if (const uint32_t refused = CloseRefusal(handle, queue_.empty())) return refused;
  open_ = false;
  if (recording_) {
    // Silence up to the closing lets the recording cover the whole time the device was open.
    // Recording stays on, so a later opening continues it, the closed stretch filled in as
    // silence.
    RecordSilenceUntil(FrameAt(clock_.Now()));
    CompleteFile();
  }
  Tell(kWomClose);
  return kWaveNoError;
}

std::optional<uint64_t> VirtualWaveOut::NextDue() {
  std::lock_guard lock(mutex_);
  if (!open_ || queue_.empty()) return std::nullopt;
  return MsAtFrame(queue_.front().endFrame);
}

void VirtualWaveOut::RunDue(uint64_t now) {
  std::lock_guard lock(mutex_);
  // Short buffers can end in the same millisecond, and VirtualClock::Advance aborts when a source
  // is still due after its run, so this goes on until the head ends past now.
  while (open_ && !queue_.empty() && MsAtFrame(queue_.front().endFrame) <= now) {
    const Queued head = queue_.front();
    queue_.pop_front();
    if (recording_) {
      RecordSilenceUntil(head.startFrame);
      // The samples are copied before Finish gives the header back, as its owner may then reuse
      // the buffer.
      RecordFrames(head.header, head.endFrame - head.startFrame);
    }
    lastEndFrame_ = head.endFrame;
    queueSize_ = queue_.size();
    Finish(head.header);
  }
}

// Ends the head buffer at once, whatever its end frame, and adds none of it to the recording. The
// first look at the size takes no lock, so the queue is checked again under it.
bool VirtualWaveOut::CompleteHead() {
  if (queueSize_.load(std::memory_order_relaxed) == 0) return false;
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return false;
  WaveHeader* header = queue_.front().header;
  queue_.pop_front();
  queueSize_ = queue_.size();
  Finish(header);
  return true;
}

void VirtualWaveOut::Finish(WaveHeader* header) {
  ++finished_;
  WaveDevice::Finish(header);
}

// Without a path the recording gathers in recorded_; with one, recorded_ is only a buffer on the
// way to the file. A file that cannot be opened or begun turns recording off again.
std::string VirtualWaveOut::Record(std::optional<std::string> path) {
  std::lock_guard lock(mutex_);
  recording_ = true;
  if (!path) return {};
  file_ = std::make_unique<OutputFile>();
  // The header's sizes are filled in at each close.
  const uint8_t placeholder[kWavHeaderSize] = {};
  if (std::string fault = file_->Open(*path); !fault.empty()) {
    fault_ = fault;
  } else {
    fault_ = file_->Write(placeholder, sizeof placeholder);
  }
  if (!fault_.empty()) {
    recording_ = false;
    file_.reset();
  }
  return fault_;
}

std::string VirtualWaveOut::FinishRecording() {
  std::lock_guard lock(mutex_);
  // A second call ends here with the same answer, which lets the destructor call this after the
  // recorder has.
  if (file_ == nullptr) return fault_;
  if (!originSet_) {
    file_.reset();  // never opened: no format, so no file
    return fault_;
  }
  if (open_ && recording_) RecordSilenceUntil(FrameAt(clock_.Now()));
  CompleteFile();
  // A recording that failed is not put in place: whatever stood at the path stays.
  if (fault_.empty()) fault_ = file_->Close();
  file_.reset();
  return fault_;
}

std::string VirtualWaveOut::Fault() {
  std::lock_guard lock(mutex_);
  return fault_;
}

std::vector<uint8_t> VirtualWaveOut::Recording() {
  std::lock_guard lock(mutex_);
  return recorded_;
}

bool VirtualWaveOut::WriteRecording(const std::string& path) {
  std::lock_guard lock(mutex_);
  return WriteWavFile(path, format_, recorded_);
}

bool VirtualWaveOut::IsOpen() {
  std::lock_guard lock(mutex_);
  return open_;
}

size_t VirtualWaveOut::QueuedBuffers() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::vector<WaveHeader*> VirtualWaveOut::QueuedHeaders() {
  std::lock_guard lock(mutex_);
  std::vector<WaveHeader*> headers;
  for (const Queued& queued : queue_) headers.push_back(queued.header);
  return headers;
}

uint64_t VirtualWaveOut::FinishedBuffers() {
  std::lock_guard lock(mutex_);
  return finished_;
}

// With 500 frames recorded, a call for 800 at a blockAlign of 2 adds 600 bytes. A frame already
// passed adds nothing, so the timeline never runs backwards.
void VirtualWaveOut::RecordSilenceUntil(uint64_t frame) {
  if (frame <= recordedFrames_) return;
  // Unsigned 8-bit PCM is silent at its midpoint, wider samples at 0.
  const uint8_t silence = format_.bitsPerSample == 8 ? 0x80 : 0;
  Append(nullptr, silence, (frame - recordedFrames_) * format_.blockAlign);
  recordedFrames_ = frame;
}

// Muted sound is recorded as silence of the same length, so that later buffers keep their place.
// The header's data must hold all the frames asked for.
void VirtualWaveOut::RecordFrames(const WaveHeader* header, uint64_t frames) {
  if (SoundMuted()) {
    RecordSilenceUntil(recordedFrames_ + frames);
    return;
  }
  Append(header->data, 0, frames * format_.blockAlign);
  recordedFrames_ += frames;
}

// A stretch that does not fit is refused whole, before a byte of it is added, and ends the
// recording. An earlier fault is kept.
bool VirtualWaveOut::Room(uint64_t bytes) {
  if (recordedBytes_ + bytes <= kLargestWavData) return true;
  if (fault_.empty()) {
    fault_ = "cannot write " +
             (file_ ? PrintablePath(file_->Path()) : std::string("the recording")) +
             ": the recording would pass the 4 GiB a WAV file can describe";
  }
  recording_ = false;
  return false;
}

// Silence, or a buffer's bytes, in pieces, so that a long stretch never sits in memory whole.
void VirtualWaveOut::Append(const uint8_t* data, uint8_t fill, uint64_t bytes) {
  if (!recording_ || !Room(bytes)) return;
  recordedBytes_ += bytes;
  while (bytes > 0) {
    // With a file, 150000 bytes go as 65536, 65536 and 18928, and recorded_ stays below two
    // chunks. In memory there is nothing to flush, so one piece takes it all.
    const size_t piece = file_ ? static_cast<size_t>(std::min<uint64_t>(bytes, kRecordingChunk))
                               : static_cast<size_t>(bytes);
    if (data != nullptr) {
      recorded_.insert(recorded_.end(), data, data + piece);
      data += piece;
    } else {
      recorded_.insert(recorded_.end(), piece, fill);
    }
    bytes -= piece;
    if (recorded_.size() >= kRecordingChunk) FlushRecording();
  }
}

void VirtualWaveOut::FlushRecording() {
  // Without a file recorded_ is the recording itself and must not be cleared.
  if (file_ == nullptr) return;
  if (std::string fault = file_->Write(recorded_.data(), recorded_.size()); !fault.empty()) {
    if (fault_.empty()) fault_ = fault;
    recording_ = false;
  }
  recorded_.clear();
}

// The header names what is in the file so far, so that the file is a whole WAV at each close,
// even if the program is stopped before it is put in place.
void VirtualWaveOut::CompleteFile() {
  if (file_ == nullptr) return;
  FlushRecording();
  if (!fault_.empty()) return;
  // The cast loses nothing, as Room has held recordedBytes_ to kLargestWavData.
  const std::vector<uint8_t> head = WavHeader(format_, static_cast<uint32_t>(recordedBytes_));
  fault_ = file_->WriteAt(0, head.data(), head.size());
  if (!fault_.empty()) recording_ = false;
}

namespace {

// Low byte first, as WAV wants: 0x1234 is stored as 34 12.
void PutU16(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* at, uint32_t v) {
  PutU16(at, v & 0xFFFF);
  PutU16(at + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> WavHeader(const WaveFormat& format, uint32_t dataSize) {
  std::vector<uint8_t> head = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                               'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
  head.resize(kWavHeaderSize);
  // The RIFF size leaves out its own first 8 bytes, so of the 44 header bytes 36 count: 1000 bytes
  // of data give 1036.
  PutU32(&head[4], 36 + dataSize);
  PutU16(&head[20], format.formatTag);
  PutU16(&head[22], format.channels);
  PutU32(&head[24], format.samplesPerSec);
  PutU32(&head[28], format.avgBytesPerSec);
  PutU16(&head[32], format.blockAlign);
  PutU16(&head[34], format.bitsPerSample);
  std::memcpy(&head[36], "data", 4);
  PutU32(&head[40], dataSize);
  return head;
}

bool WriteWavFile(const std::string& path, const WaveFormat& format,
                  const std::vector<uint8_t>& data) {
  // Checked before the size is narrowed to the header's 32 bits.
  if (data.size() > kLargestWavData) return false;
  std::vector<uint8_t> bytes = WavHeader(format, static_cast<uint32_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  return WriteFileSafely(path, bytes.data(), bytes.size()).empty();
}

}  // namespace platform::virtual_time
