// SPDX-License-Identifier: MIT
#include "platform/web/web_audio_out.h"

#include "platform/web/page_calls.h"

namespace platform::web {
// Passes wave buffers on to the page's audio. Open checks the request, claims the one device and
// gives out this object as its handle; Enqueue then writes samples, and EndAll and Close both
// reset the page's audio. Open and Close change open_ under mutex_, and a second Open is refused
// until Close.
uint32_t WebAudioOut::Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                           WaveCallback, uintptr_t) {
  if (handle == nullptr || format == nullptr) return kWaveInvalidParam;
  if (device != 0) return kWaveBadDeviceId;
  std::lock_guard lock(mutex_);
  if (open_) return kWaveAllocated;
  if (format->bitsPerSample != 16 || format->channels != 1) return kWaveBadFormat;
  if (!page::AudioOpen(int(format->samplesPerSec), format->channels, format->bitsPerSample)) {
    return kWaveNoDriver;
  }
  // Set only once the page has opened its audio, so a failed try leaves the device free.
  open_ = true;
  *handle = this;
  return kWaveNoError;
}

uint32_t WebAudioOut::Enqueue(WaveHeader* header) {
  // Muted, the buffer is done at once all the same: the game keeps its pace.
  if (header->data != nullptr && header->bufferLength > 0 && !SoundMuted()) {
    page::AudioWrite(header->data, int(header->bufferLength));
  }
  ChangeFlags(header, kWhdrDone, kWhdrInQueue);
  return kWaveNoError;
}

uint32_t WebAudioOut::EndAll() {
  page::AudioReset();
  return kWaveNoError;
}

uint32_t WebAudioOut::Close(WaveHandle handle) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  page::AudioReset();
  open_ = false;
  return kWaveNoError;
}

}  // namespace platform::web
