// SPDX-License-Identifier: MIT
#include "platform/web/web_audio_out.h"

#include <emscripten.h>

namespace platform::web {
namespace {

EM_JS(int, AudioOpen, (int rate, int channels, int bits), {
  return Module.page.audioOpen(rate, channels, bits) ? 1 : 0;
});
EM_JS(void, AudioWrite, (const uint8_t* data, int length), {
  Module.page.audioWrite(HEAPU8.slice(data, data + length));
});
EM_JS(void, AudioReset, (), { Module.page.audioReset(); });

}  // namespace

uint32_t WebAudioOut::Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                           WaveCallback, uintptr_t) {
  if (handle == nullptr || format == nullptr) return kWaveInvalidParam;
  if (device != 0) return kWaveBadDeviceId;
  std::lock_guard lock(mutex_);
  if (open_) return kWaveAllocated;
  if (format->bitsPerSample != 16 || format->channels != 1) return kWaveBadFormat;
  if (!AudioOpen(int(format->samplesPerSec), format->channels, format->bitsPerSample)) {
    return kWaveNoDriver;
  }
  open_ = true;
  *handle = this;
  return kWaveNoError;
}

uint32_t WebAudioOut::Enqueue(WaveHeader* header) {
  // Muted, the buffer is done at once all the same: the game keeps its pace.
  if (header->data != nullptr && header->bufferLength > 0 && !SoundMuted()) {
    AudioWrite(header->data, int(header->bufferLength));
  }
  ChangeFlags(header, kWhdrDone, kWhdrInQueue);
  return kWaveNoError;
}

uint32_t WebAudioOut::EndAll() {
  AudioReset();
  return kWaveNoError;
}

uint32_t WebAudioOut::Close(WaveHandle handle) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  AudioReset();
  open_ = false;
  return kWaveNoError;
}

}  // namespace platform::web
